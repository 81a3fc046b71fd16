/*
 * Reads the title-label sheet layout from a six-line file and builds the barcode label report from
 * it. TitleLabelLayout::read turns each line into a whole number. TFormEtiqBar uses those numbers
 * for the A4 top margin and the band height, and places three labels a line, each bound to Cod1 to
 * Cod3 and nom1 to nom3. Before each band prints, its hook hides places past the labels-per-line
 * count and places with neither code nor name. SetLabelsPerLine and SetEmpresa change state that
 * the hook and the labels read when printing.
 */
#include "documents/UnitEtiqBar.h"

#include "files/DataFolder.h"
#include "data/Dataset.h"
#include "base/Format.h"
#include "files/LineFile.h"
#include "report/ReportUnits.h"

namespace {
// The text form of the six lines; the values match the struct's member defaults.
const QStringList Defaults{"71", "8", "232", "472", "536", "7"};
// What an unreadable line falls back to; lines 3 and 4 differ from the defaults.
const std::array<int, TitleLabelLayout::Lines> Fallbacks{71, 8, 184, 360, 536, 7};

// Converts screen pixels of the layout to millimetres.
constexpr double px(int pixels) { return ReportUnits::toMm(pixels, ReportUnits::Unit::ScreenPixel); }

// mm from the label's top: the store name in small type, the code, the title,
// then a barcode high enough to scan that still ends on a label of 16.93 mm.
constexpr double NameTop = 0, CodeTop = 2.4, TitleTop = 5.1, BarcodeTop = 8.2;
// The code row runs from 2.4 to 5.1 and the title row from 5.1 to 7.8, leaving 0.4 before the
// barcode.
constexpr double TextRow = 2.7;
constexpr int BarcodePixels = 32;
}

QStringList TitleLabelLayout::defaultLines() { return Defaults; }

TitleLabelLayout TitleLabelLayout::read(const QString &path)
{
    TitleLabelLayout layout;
    // A missing file gives the member defaults, not the fallbacks.
    if (!LineFile::exists(path))
        return layout;
    const QStringList lines = LineFile::load(path);
    std::array<int, Lines> v{};
    for (int i = 0; i < Lines; ++i) {
        bool ok = false;
        // A line that does not parse takes its own fallback. For example, an unreadable third line
        // (index 2) gives 184 rather than 232.
        v[i] = Format::parseInt(LineFile::line(lines, i), &ok);
        if (!ok)
            v[i] = Fallbacks[i];
    }
    layout.lineHeight = v[0];
    layout.left = {v[1], v[2], v[3], v[4]};
    layout.topMargin = v[5];
    return layout;
}

QString TitleLabelFile() { return DataFolder::file(QStringLiteral("etiqueta1.INI")); }

TFormEtiqBar::TFormEtiqBar(Dataset *table1, const TitleLabelLayout &layout)
    : ReportForm(table1, [&] {
          PageSetup page = PageSetup::a4();
          page.margins = QMarginsF(10, layout.topMargin, 10, 7);
          return page;
      }(), ExportFormat::Pdf, QStringLiteral("Etiquetas Codigo de Barra"))
{
    ReportBand *band = m_report.detail();
    band->setHeight(px(layout.lineHeight));
    const QFont small(QStringLiteral("Arial"), 6);
    const QFont text(QStringLiteral("Arial"), 7);
    // Only three places are built, so left[3] is never used here.
    for (int p = 0; p < 3; ++p) {
        const double left = px(layout.left[p]);
        const QString n = QString::number(p + 1);
        Place &place = m_places[p];
        place.empresa = band->addText({left, NameTop, LabelWidth, CodeTop - NameTop}, QString());
        place.empresa->setFont(small);
        place.code = band->addField({left, CodeTop, LabelWidth, TextRow}, table1, QStringLiteral("Cod") + n);
        place.code->setFont(text);
        place.name = band->addField({left, TitleTop, LabelWidth, TextRow}, table1, QStringLiteral("nom") + n);
        place.name->setFont(text);
        place.barcode = band->addBarcode({left, BarcodeTop, LabelWidth, px(BarcodePixels)}, BarcodeType::Code39);
        place.barcode->setModuleWidth(ModuleWidth);
        place.barcode->setName(QStringLiteral("Barra") + n);
    }
    band->beforePrint = [this, table1](ReportRun &) {
        for (int p = 0; p < 3; ++p) {
            const QString n = QString::number(p + 1);
            const QString code = table1->text(QStringLiteral("Cod") + n).trimmed();
            // A free place of the last line stays blank, the store name too.
            const bool label = p < m_perLine && !(code.isEmpty() && table1->text(QStringLiteral("nom") + n).isEmpty());
            Place &place = m_places[p];
            for (ReportText *t : {place.empresa, place.code, place.name})
                t->setVisible(label);
            place.barcode->setData(code);
            // The barcode shows only when the place is a label and its trimmed code is not empty.
            place.barcode->setVisible(label && !code.isEmpty());
        }
        return true;
    };
}

void TFormEtiqBar::SetLabelsPerLine(int position)
{
    // Turns radio position 0 to 2 into 1 to 3 labels a line, clamped. For example, 5 gives 3 and
    // -3 gives 1.
    m_perLine = qBound(1, position + 1, 3);
}

void TFormEtiqBar::SetEmpresa(const QString &name)
{
    // Every place gets the same first 25 characters, hidden places included.
    for (Place &place : m_places)
        place.empresa->setText(name.left(25));
}
