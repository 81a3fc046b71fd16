#pragma once
#include <QObject>
#include <QPointer>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <QWidget>
#include <functional>
#include <optional>

class Dataset;
class QLineEdit;
class QWidget;
class TableDataset;

// The plain code box of a registry screen (customers, suppliers, title
// copies, products). It shows the code of the current row but is bound to
// nothing, so typing a code never changes a stored row; the data boxes stay
// bound to the current row. The box follows the current row as it moves.
//
// Leaving the box looks up what it holds (lookUp()):
//  - no code in it (empty; for numeric codes also not a whole number, or 0):
//    NoCode, the focus stays in the box and the screen applies its own rule
//    (write "0", or close);
//  - a known code: Found, the row becomes current, the box shows the code
//    in its form ("000007") and the focus moves to the next box;
//  - an unknown code: the screen's Yes/No question. No: Declined, the box is
//    emptied (or keeps the code typed, Rules::declineKeepsCode) and keeps the
//    focus. Yes: the code is registered (Registered,
//    the new row is current, focus to the next box).
// Registering checks the code against the database in the transaction that
// writes the row, so two counters that type the same new code get one row:
// the later one is told, and gets Taken with the box emptied. proposeNext()
// is "Novo": the last code + 1 in the box ("000001" on an empty table).
// With Rules::postAtOnce false a new row waits in insert for the screen's
// save (postPending()); leaving the box still holding its code keeps it waiting.
//
// Usage, as in the supplier registry:
//   RegistryCodeBox::Rules rules;
//   rules.question = "Fornecedor Nao Cadastrado";
//   rules.title = "Cadastra?";
//   code = new RegistryCodeBox(EditCodigo, Tabela()->TabForne, "CODIGO", rules);
//   code->setNextBox(EditNome);
//   code->fillNewRow = [](Dataset &row) { row.setValue("OPERADOR", OperatorName); };
//   connect(code, &RegistryCodeBox::lookedUp, this, [this](RegistryCodeBox::Outcome o) {
//       if (o == RegistryCodeBox::Outcome::NoCode) EditCodigo->setText("0");
//   });
//   // "Novo": code->proposeNext();  after "Excluir" or a search: code->showCurrent();
class RegistryCodeBox : public QObject
{
    Q_OBJECT
public:
    enum class Kind {
        Number,     // an integer column, shown with six digits
        Text,       // a text column, compared exactly
        PaddedText, // a text column; a whole number is padded to six digits ("7" is "000007")
    };
    enum class Outcome { NoCode, Found, Registered, Declined, Taken, Failed };
    enum class Registration { Registered, Taken, Failed };

    struct Rules {
        Kind kind = Kind::Number;
        QString question; // asked for an unknown code, such as "Fornecedor Nao Cadastrado"
        QString title;    // "Cadastra?"
        bool yesIsDefault = false;
        // No to the question leaves the code typed in the box (the title
        // registry) instead of emptying it.
        bool declineKeepsCode = false;
        // No to the question puts back the code of the current row (the
        // product file), so the box never stays empty, which would close it.
        bool declineShowsCurrent = false;
        // A text code's own rule from what was typed to what is stored and
        // looked up (the product code); empty is no code.
        std::function<QString(const QString &typed)> normalize;
        // False: a new row waits in insert for the screen's save, which
        // writes it through postChecked().
        bool postAtOnce = true;
    };

    // A child of box; rows is the registry's dataset, codeField its code column.
    RegistryCodeBox(QLineEdit *box, TableDataset *rows, const QString &codeField, const Rules &rules);

    QLineEdit *box() const { return m_box; }
    // Where the focus goes once a code is found or registered.
    void setNextBox(QWidget *next) { m_next = next; }
    // Fills the other columns of a new row, inside the transaction that
    // registers it, before it is posted.
    std::function<void(Dataset &row)> fillNewRow;

    // What leaving the box runs; also emitted as lookedUp.
    Outcome lookUp();
    // "Novo": posts a pending edit, reads the rows again in code order, goes
    // to the last one and proposes its code + 1 (text codes: an empty box);
    // the box takes the focus. False when the pending edit was refused.
    bool proposeNext();
    // The current row's code, in the box's form ("000000" with no row).
    void showCurrent();
    // Writes what is pending before the rows move or the screen saves: a
    // new row waiting in insert after the check of postChecked(), an edited
    // row as it is. A refusal is shown; a code another counter registered
    // meanwhile drops the new row and shows the row that holds the code.
    // True when nothing is left pending. The look-up and "Novo" call it too.
    bool postPending();

    // The code a box holds, or none. Numbers: a whole number other than 0.
    static std::optional<QVariant> readCode(Kind kind, const QString &typed);
    // How a code is shown in the box.
    static QString shownCode(Kind kind, const QVariant &code);
    // Inserts a row of rows holding code (and what fill sets) and, when
    // post is true, writes it in one transaction that first makes sure no
    // row holds the code: Taken when one does, the insert undone. With post
    // false the row waits in insert, unchecked, for postChecked().
    static Registration registerCode(TableDataset &rows, const QString &codeField, const QVariant &code,
                                     const std::function<void(Dataset &)> &fill, bool post, QString *error);
    // Posts the row being inserted after the same check (an edited row is
    // just posted). Taken leaves the row in insert.
    static Registration postChecked(TableDataset &rows, const QString &codeField, QString *error);
    // The check itself, for a registration written by statements: write runs
    // in one transaction on db, under the registration lock, once no row of
    // table holds code in field (Taken when one does, write not run). write
    // returns false with its reason to roll everything back.
    static Registration registerIfFree(const QSqlDatabase &db, const QString &table, const QString &field,
                                       const QVariant &code, const std::function<bool(QString *why)> &write,
                                       QString *error);

signals:
    void lookedUp(RegistryCodeBox::Outcome outcome);

private:
    Outcome conclude(Outcome outcome);
    Outcome registerTyped(const QVariant &code);
    void keepFocus();

    QLineEdit *m_box;
    QPointer<TableDataset> m_rows;
    QString m_field;
    Rules m_rules;
    QPointer<QWidget> m_next;
    bool m_busy = false;
};
