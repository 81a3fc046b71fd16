#pragma once
#include "printing/ReportForm.h"

#include <QVariant>
#include <optional>

class QComboBox;
class QRadioButton;

// "Relação dos produtos": lists the title copies, of one type or all, by code or by name.
class TFormRelPro : public ReportDialog
{
    Q_OBJECT
public:
    explicit TFormRelPro(QWidget *parent = nullptr);
    ~TFormRelPro() override;

    QComboBox *ComboBox1;    // "Todos os produtos" and "001 - NAME" per type
    QRadioButton *PorCodigo; // "Por Codigo"
    QRadioButton *PorNome;   // "Por Nome"

    void BitBtn1Click() override; // "Imprimir"
};

// The type entry of the list: the code in three digits, " - " and the name.
QString TypeEntry(int code, const QString &name);
// The type the listing is filtered on: entryCode, the code an entry of the
// list carries, when the text is one of them; none for "Todos os produtos";
// else the code typed before " - " (ConversionError when it is no number).
std::optional<int> ChosenType(const QString &text, const QVariant &entryCode);
