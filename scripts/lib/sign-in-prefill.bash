# The sign-in prefill that the scripts write for the program: the toolkit's per-user settings
# of organisation "Brintel", application "Corvala", naming a database file as the server and
# the user "hastane". Sourced, not run:
#
#   source scripts/lib/sign-in-prefill.bash
#   write_sign_in_prefill CONF_FILE DATABASE_PATH

write_sign_in_prefill() {
  local conf=$1 db=$2 quoted
  mkdir -p "$(dirname "$conf")"
  # Quoted, so that commas and semicolons in the path stay text; a backslash and a quote inside
  # are escaped as the settings format reads them.
  quoted=${db//\\/\\\\}
  quoted=${quoted//\"/\\\"}
  printf '[General]\nserver="%s"\nusername=hastane\n' "$quoted" >"$conf"
}
