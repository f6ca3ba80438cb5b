// The box calculator's evaluation of one line of its scratch pad.
#pragma once

#include <string>
#include <string_view>

// What Enter on a line inserts below it: nothing (empty) for a blank line, the formula engine's
// message when the line does not compile, the translated "Error" when its evaluation fails, else
// "= " and the value with 10 decimals.
std::string BoxCalcLineResult(std::string_view line);
