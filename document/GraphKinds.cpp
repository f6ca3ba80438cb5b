// The graph kinds' table.
#include "document/GraphKinds.h"

#include "localization/TransUnit.h"

const std::array<TGraphKindRow, MaxGraphKind + 1> GraphKinds = {{
    {gkYFromX, "Y(x)", nullptr, 1, {{{"Y(x)=", "X"}}}, 0, {}},
    {gkXFromY, "X(y)", nullptr, 1, {{{"X(y)=", "Y"}}}, 0, {}},
    {gkPolar, "R(a) - ", "polar coordinate system", 1, {{{"R(a)=", "A"}}}, 0, {}},
    {gkParam, "", "X(t) and Y(t) - parametrical equations", 2, {{{"X(t)=", "T"}, {"Y(t)=", "T"}}}, 0, {}},
    // An equation reads "f(x,y)" and its relation; the formula of f is typed below.
    {gkEquation,
     "",
     "f(x,y)>|=|<0 - equation or inequality",
     1,
     {{{"=f(x,y)", "X", "Y"}}},
     3,
     {"=0", "<0", ">0"}},
    // A slope field's formula follows its orientation, which names the derivative.
    {gkDifField, "", "dy/dx or dx/dy - slope field", 1, {{{nullptr, "X", "Y"}}}, 2, {"dy/dx", "dx/dy"}},
    {gkTable, "", "Table", 0, {}, 0, {}},
}};

const TGraphKindRow& GraphKindRow(std::int32_t kind) {
  return GraphKinds[static_cast<std::size_t>(kind)];
}

std::string GraphKindListText(std::int32_t kind) {
  const TGraphKindRow& row = GraphKindRow(kind);
  return std::string(row.Prefix) + (row.Name ? TranslateString(row.Name) : std::string());
}
