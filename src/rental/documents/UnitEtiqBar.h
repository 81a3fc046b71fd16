#pragma once
#include "printing/ReportForm.h"

#include <QStringList>
#include <array>

class ReportBarcode;

// Where the title labels sit on the sheet, as etiqueta1.INI keeps it: the
// height of a label line and the left edges of the labels in screen pixels
// of the report layout, the top margin of the page in millimetres.
struct TitleLabelLayout
{
    static constexpr int Lines = 6;
    int lineHeight = 71;                      // line 1
    std::array<int, 4> left{8, 232, 472, 536}; // lines 2 to 5; the fourth is kept in the file, never printed
    int topMargin = 7;                        // line 6, millimetres

    // The six lines as the adjustment form starts and restores them.
    static QStringList defaultLines();
    // The sheet the label report prints on: the defaults when the file is
    // missing; a line that is missing or is not a whole number takes its own
    // fallback (the second label then goes to 184, the third to 360).
    static TitleLabelLayout read(const QString &path);
};

// etiqueta1.INI in the data folder.
QString TitleLabelFile();

// The title label sheet: A4, one band per label line of the dialog's table
// (Cod1 ... Cod3 and nom1 ... nom3 printed; the fourth place never), each
// label the store name, the copy code, the title and the code in Code 39.
class TFormEtiqBar : public ReportForm
{
public:
    TFormEtiqBar(Dataset *table1, const TitleLabelLayout &layout);
    // 0, 1 or 2: one, two or three labels a line; the places beyond print empty.
    void SetLabelsPerLine(int position);
    // "Nome da Empresa", its first 25 characters on every label.
    void SetEmpresa(const QString &name);

    static constexpr double LabelWidth = 44.45; // mm
    static constexpr double ModuleWidth = 0.3;  // mm, the narrow bar of the barcode

private:
    struct Place {
        ReportText *empresa, *code, *name;
        ReportBarcode *barcode;
    };
    std::array<Place, 3> m_places{};
    int m_perLine = 3;
};
