// Statement texts: named parameters (":tar1") found outside literals, quoted identifiers and
// comments, and replaced by the positional markers ("?") that SQLite and ODBC bind.
#pragma once

#include <vector>

#include "platform/rtl/Strings.h"

namespace halvenk {

struct TMarkedStatement {
  UString Text;                  // the statement, each named parameter replaced by "?"
  std::vector<UString> Markers;  // the parameter name behind each "?", in order of appearance
};

// Every character other than the named parameters is kept as it stands, so an Oracle server
// receives the statement byte for byte. A parameter is ":" followed by a letter, digit or "_"
// and then letters, digits, "_", "$" or "#"; "::" is not one. Skipped: '...' literals (with ''
// inside), Oracle's q'[...]' literals, "..." identifiers, -- line comments, /* */ comments.
TMarkedStatement MarkParameters(UStringView AText);

// The distinct parameter names of a statement in order of first appearance; names that differ
// only in ASCII letter case are one parameter.
std::vector<UString> ParameterNames(UStringView AText);

// The lines of a statement joined by line breaks ("\n"), as the statement is sent.
UString JoinStatementLines(const std::vector<UString>& ALines);

}  // namespace halvenk
