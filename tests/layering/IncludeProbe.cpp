// Built twice by check_include_roots.cmake: once by a target that links the XLSX writer (it
// compiles) and once by one that links only the workbook model below it (the header is out of
// its reach, so it must not compile).
#include "export/xlsx/dxSpreadSheetFormatXLSXWriter.h"

int main() { return 0; }
