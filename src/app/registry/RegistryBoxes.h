#pragma once
#include <QList>
#include <QString>
#include <functional>

class Dataset;
class QFormLayout;
class QLineEdit;
class QPushButton;
class QWidget;

// How the registry and code-table screens bind their data boxes and store
// what was typed into them. A screen opens its dataset, then:
//
//   const QList<QLineEdit *> boxes = RegistryBoxes::add(form, rows, {
//       {"Fornecedor", "NOME"}, {"Email", "EMAIL", RegistryBoxes::Letters::Lower}});
//   Input::enterChain(boxes + QList<QWidget *>{BtnConfirme});
//   ...
//   void TFormX::ConfirmeClick() { RegistryBoxes::post(*rows); }
//   void TFormX::RetornarClick() { if (RegistryBoxes::post(*rows)) accept(); }
//
// Typing into a box puts the current row into edit; the row is written by
// post() (or by a move to another row). A post the database refuses is
// shown and the row stays in edit with what was typed, so nothing is dropped
// without the operator knowing; the screen stays open. Closing the window by
// its frame drops what was not posted (drop()), the one way out of a row
// that cannot be stored.
namespace RegistryBoxes {

enum class Letters { Upper, Lower, AsTyped };

struct Box {
    const char *label; // UTF-8
    const char *field;
    Letters letters = Letters::Upper;
    bool negative = true; // a number box takes a value below zero ("-7" is refused when false)
    bool money = false;   // read by the one amount rule; refused naming the box
};

// A money box: cents, never below zero, no exponent, at most Amount::MaxCents.
inline Box moneyBox(const char *label, const char *field) { return {label, field, Letters::Upper, false, true}; }

// One box per entry, in the order given, each a row of form labelled with
// its caption and bound to its field of rows, which must be open (the field
// types come from it): a date field gets a date box, a number field takes
// the decimal comma. Each box is as wide as its field. A value the box
// cannot take (letters in a number, half a date, a sign where none is
// taken, an amount past its limit) is refused with a message naming the
// box when it is left; the box then shows what the row holds, and nothing
// of the refused text, nor of the keys typed on the way to it, is written.
QList<QLineEdit *> add(QFormLayout *form, Dataset *rows, const QList<Box> &boxes);

// A read-only box in form showing field of the current row, values set by
// the screen included (who last changed the row).
QLineEdit *addDisplay(QFormLayout *form, Dataset *rows, const Box &box);
// The same box on its own, a child of parent, for rows of several boxes.
QLineEdit *display(QWidget *parent, Dataset *rows, const QString &field);

// Makes edit wide enough for characters characters of its font.
void fitToCharacters(QLineEdit *edit, int characters);

// The code row of a registry: the plain code box, wide enough for a
// six-digit code, and "Procura" beside it, which only takes the focus (the
// code box is left, which looks the code up).
struct CodeRow {
    QWidget *row;
    QLineEdit *code;
    QPushButton *procura;
};
CodeRow codeRow(QWidget *parent);

// The four buttons that walk the rows: "|<", "<", ">", ">|" (first, prior,
// next, last); each click calls move with its step.
struct Navigation {
    QWidget *bar;
    QPushButton *first, *prior, *next, *last;
};
using Step = void (Dataset::*)();
Navigation navigation(QWidget *parent, const std::function<void(Step step)> &move);

bool editing(const Dataset &rows);
// Posts the row being inserted or edited; true when nothing is pending. A
// refusal is shown, and the row stays in edit with its values.
bool post(Dataset &rows);
// Drops the row being inserted or edited, if any.
void drop(Dataset &rows);

}
