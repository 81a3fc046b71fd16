#pragma once
#include "registry/RegistryBoxes.h"

#include <QDialog>
#include <QList>
#include <QStringList>
#include <functional>

class Dataset;
class QLineEdit;
class QPushButton;
class QTableView;

// The editor of one small catalog table (genres, types, rental price tables,
// days not charged): a read-only grid of every row beside boxes bound to the
// current row, and the buttons
//   "Inserir"   a new empty row, the focus in the first box;
//   "Alterar"   the current row into edit, the focus in the first box;
//   "Confirmar" posts the row being inserted or edited (nothing pending:
//               nothing happens); a row missing a value its table cannot
//               do without is refused with a message, the focus in its box;
//   "Excluir"   deletes the current row at once, without a question (a row
//               being inserted is dropped);
//   "Retornar"  posts as "Confirmar" does and closes.
// Enter walks the boxes and from the last one reaches "Confirmar". A post the
// database refuses is shown and the row stays on screen in edit, so the
// screen does not close on "Retornar"; closing the window by its frame drops
// what was not posted. The dataset is opened in the given order while the
// screen is open and closed with it.
//
// A table's editor is a subclass that only describes it:
//   TFormGenero::TFormGenero(QWidget *parent)
//       : CodeTableEditor({"Genero / Categorias", Tabela()->TabGenero, "GENERO",
//                          {{"Codigo", "CODIGO"}, {"Genero", "GENERO"}}}, parent) {}
class CodeTableEditor : public QDialog
{
    Q_OBJECT
public:
    struct Definition {
        QString caption;
        Dataset *rows = nullptr;
        QString order;                       // index field names
        QList<RegistryBoxes::Box> boxes;     // in Enter order; the grid shows the same fields
        QStringList boxNotes = {};           // lines under the boxes
        QStringList gridNotes = {};          // lines under the grid
        QStringList required = {};           // fields a row is not stored without
    };

    explicit CodeTableEditor(const Definition &definition, QWidget *parent = nullptr);
    ~CodeTableEditor() override;

    QTableView *Grid = nullptr;
    QList<QLineEdit *> Boxes;
    QPushButton *BtnInserir = nullptr;
    QPushButton *BtnAlterar = nullptr;
    QPushButton *BtnConfirmar = nullptr;
    QPushButton *BtnExcluir = nullptr;
    QPushButton *BtnRetornar = nullptr;

    void InserirClick();
    void AlterarClick();
    bool ConfirmarClick(); // false when a pending row could not be stored
    void ExcluirClick();
    void RetornarClick();

private:
    QWidget *makeButtons();
    void focusFirstBox();
    bool complete();
    void closeRows();

    Definition m_def;
    std::function<bool(Dataset &)> m_otherCheck; // the dataset's own check, given back on close
};
