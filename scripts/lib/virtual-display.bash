# A virtual display for the scripts that show the real program without a desktop (run,
# screenshots, screenshot-package): Xvfb at 96 dots per inch with openbox as its window
# manager, ready before the caller goes on, and everything it started stopped again. Sourced,
# not run:
#
#   source scripts/lib/virtual-display.bash
#   trap virtual_display_stop EXIT                        # or from the caller's own clean-up
#   virtual_display_start NAME :91 LOG_FOLDER [WxH] [HINT]
#
# NAME prefixes the messages; HINT names the variable that chooses another display when this
# one is taken. The screen defaults to 1382 x 744, the size the screenshots, the window test
# under a display and scripts/fidelity all use, so that their pictures can be set side by side.
# Returns non-zero, after saying why on stderr, when the display is taken or does not come up;
# what it had started by then is stopped by virtual_display_stop.

virtual_display_pids=()

# Adds a process the caller started on the display (the program), so that
# virtual_display_stop ends it before the display.
virtual_display_track() {
  virtual_display_pids+=("$1")
}

virtual_display_start() {
  local name=$1 display=$2 logs=$3 size=${4:-1382x744} hint=${5:-}
  local number=${display#:}
  if [ -e "/tmp/.X$number-lock" ]; then
    local taken="$name: the display $display is in use (/tmp/.X$number-lock)"
    echo "$taken${hint:+; choose another with $hint}" >&2
    return 1
  fi
  # -noreset: the server keeps its state when its last client leaves, so the probe below and
  # the window manager's start do not meet a server in the middle of a reset.
  Xvfb "$display" -screen 0 "${size}x24" -dpi 96 -nolisten tcp -noreset >"$logs/xvfb.log" 2>&1 &
  local xvfb=$!
  virtual_display_track "$xvfb"
  # The display is up once its socket exists and a client is answered there; a server that
  # failed has ended by then.
  local socket="/tmp/.X11-unix/X$number" up=
  for _ in $(seq 1 100); do
    [ -S "$socket" ] && DISPLAY=$display xprop -root >/dev/null 2>&1 && { up=1; break; }
    kill -0 "$xvfb" 2>/dev/null || break
    sleep 0.1
  done
  if [ -z "$up" ]; then
    echo "$name: the virtual display $display did not start:" >&2
    cat "$logs/xvfb.log" >&2
    return 1
  fi
  DISPLAY=$display openbox >"$logs/openbox.log" 2>&1 &
  local wm=$!
  virtual_display_track "$wm"
  # The window manager has taken the screen once it names itself on the root window; a window
  # mapped before that would not be placed or maximised by it.
  for _ in $(seq 1 100); do
    [[ $(DISPLAY=$display xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null) == *"window id"* ]] &&
      return 0
    kill -0 "$wm" 2>/dev/null || break
    sleep 0.1
  done
  echo "$name: the window manager did not start on $display:" >&2
  cat "$logs/openbox.log" "$logs/xvfb.log" >&2
  return 1
}

# Ends what virtual_display_start and virtual_display_track registered, the last started
# first, and waits for each; safe to call more than once.
virtual_display_stop() {
  local i
  for ((i = ${#virtual_display_pids[@]} - 1; i >= 0; i--)); do
    kill "${virtual_display_pids[i]}" 2>/dev/null || true
  done
  for ((i = ${#virtual_display_pids[@]} - 1; i >= 0; i--)); do
    wait "${virtual_display_pids[i]}" 2>/dev/null || true
  done
  virtual_display_pids=()
}
