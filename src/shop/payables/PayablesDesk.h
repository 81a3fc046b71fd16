#pragma once
#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

// The store's payable titles (duplicatas, PAGARQ) and their ledger (PAGFIC):
// registering a title writes its debit row "D", settling it (the "baixa")
// its credit row "C".

// The settlement kinds (TIPBAIXA) as the kind lists show them, in table
// order: "001 DINHEIRO". False with the reason when they could not be read.
bool settlementKinds(const QSqlDatabase &db, QStringList *items, QString *error);

// The name of supplier code in FORNECEDOR; none when no supplier has the
// code or the read failed (error then says why).
std::optional<QString> supplierNameOf(const QSqlDatabase &db, int code, QString *error);

// A title as it is stored.
struct PayableTitle
{
    int id = 0;
    QString number;        // DUPLICATA
    QVariant supplier;     // CODIGO, null when none
    QString supplierName;  // NOME, as typed with the title
    QDate issue, due, settled; // EMISSAO, VENCIMENTO, BAIXA; invalid when empty
    QVariant value, interest;  // VALOR, JUROS in cents (qint64), null when empty
    QVariant kind;         // TIPO, a TIPBAIXA code
    QString bank, notes;   // BANCO, OBS
};

// What the boxes of the title screen hold, as typed.
struct TitleEntry
{
    QString number, supplier, supplierName;
    QString issue, due, settlement; // dd/mm/yy, or the blank mask
    QString kind, bank, value, interest, notes;
};

// The boxes of the title screen, where a refusal sends the focus.
enum class TitleBox { Number, Supplier, SupplierName, Issue, Due, Settlement, Kind, Bank, Value, Interest, Notes, Return };

// The title screen apart from its window: the loaded title and the two
// modes (registering a new title, settling the loaded one). Every write is
// one transaction, and each says what the screen is to show next.
class PayablesDesk
{
public:
    explicit PayablesDesk(const QSqlDatabase &db);

    static QString notFoundQuestion();    // "Dupolicata nao Localizada, Cadastra?"
    static QString supplierNotFound();    // "         Fornecedor não Cadastrado            "
    static QString deleteQuestion();      // "Deseja Excluir Este Titulo ?"
    static QString clearQuestion();       // asked before a settlement is reversed
    static QString notAuthorized();       // "     Usuario não autorizado      "

    // The boxes as they show a title: amounts "987,50", dates dd/mm/yy.
    static TitleEntry entryOf(const PayableTitle &title);

    bool registering() const { return m_registering; }
    bool settling() const { return m_settling; }
    const std::optional<PayableTitle> &loaded() const { return m_loaded; }

    // The title stored under number (trimmed); none when there is none or
    // the read failed (error then says why).
    std::optional<PayableTitle> find(const QString &number, QString *error = nullptr) const;

    enum class Found { Empty, Loaded, NotFound, Failed };
    struct Lookup
    {
        Found found = Found::Empty;
        QString message; // the read's failure
    };
    // Looks up the number typed, and loads the title found; loading ends
    // registering, so the title shown is never registered again. Nothing
    // loaded stays loaded otherwise.
    Lookup load(const QString &number);
    // "Sim" to notFoundQuestion(): a new title is being typed.
    void startRegistering();
    // "F6/&Baixar": the title confirmed next is settled.
    void startSettling();
    // Both modes off, no title loaded.
    void reset();

    // The supplier's name, for "Fornecedor" while registering; none when
    // the code is no number or names no supplier.
    std::optional<QString> supplierName(const QString &code, QString *error = nullptr) const;

    struct Outcome
    {
        enum class Status { Nothing, Written, Refused };
        Status status = Status::Nothing;
        QString message;               // to show; empty for none
        TitleBox focus = TitleBox::Number;
        bool written() const { return status == Status::Written; }
    };

    // "F7/Con&firmar". Registering: a new title and its "D" row, refused when
    // the number is taken. Settling: the settlement date (a date is needed)
    // and the other boxes on a title not settled yet, and its "C" row. Else a
    // change of the boxes, the settlement date kept as stored. A value,
    // interest or date that cannot be read is refused naming its box; a box
    // left empty leaves its column as stored. Written: both modes off,
    // nothing loaded.
    Outcome confirm(const TitleEntry &entry);
    // "&Excluir", once a supervisor confirmed and the question was answered:
    // the loaded title and its ledger rows (its number under its supplier's
    // code), never another supplier's. Nothing loaded: nothing is deleted.
    // The modes stay.
    Outcome remove();
    // "Limpar Baixa", once the question was answered: the loaded title open
    // again and its own "C" row gone, together. The title stays loaded, read
    // again.
    Outcome clearSettlement();

private:
    QSqlDatabase m_db;
    bool m_registering = false;
    bool m_settling = false;
    std::optional<PayableTitle> m_loaded;
};
