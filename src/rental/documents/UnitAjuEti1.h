#pragma once
#include <QDialog>
#include <QList>
#include <QStringList>

class QLineEdit;
class QPushButton;

// The six fields of the label adjustment as they open: the defaults, with
// each line etiqueta1.INI has put in its field as it stands (a shorter file
// leaves the defaults in the fields of its missing lines).
QStringList LoadTitleLabelFields(const QString &path);
// Rewrites etiqueta1.INI whole with the fields, each trimmed.
bool SaveTitleLabelFields(const QString &path, const QStringList &fields, QString *error);

// ".: Ajustar Etiqueta :.": edits the positions of the title labels kept in
// etiqueta1.INI.
class TFormAjuEti1 : public QDialog
{
    Q_OBJECT
public:
    explicit TFormAjuEti1(QWidget *parent = nullptr);

    QList<QLineEdit *> Edits; // lines 1 to 6 of the file; the fifth is hidden
    QPushButton *BitBtn1;     // "Confirmar"
    QPushButton *BitBtn2;     // "Restaurar Padrão"
    QPushButton *BitBtn3;     // "Retornar"

    void BitBtn1Click();
    void BitBtn2Click();

private:
    QStringList fieldTexts() const;
    void setFieldTexts(const QStringList &texts);
};
