#pragma once
// The catalog for the title screens: types, genres and price tables on top
// of the return store (copies, customers, open rentals and history), the
// cover folder of the test's data folder, and the supervisor's answer.
#include "shell/AppSettings.h"
#include "files/DataFolder.h"
#include "ReturnFixture.h"
#include "login/UnitAcessos.h"

#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>

class TitlesFixture : public ReturnFixture
{
public:
    bool setUp()
    {
        if (!ReturnFixture::setUp())
            return false;
        return QDir().mkpath(DataFolder::imagesPath())
            && exec(QStringLiteral("INSERT INTO LOCARTIP (ID, CODIGO, NOME) VALUES (1, 1, 'DVD')"))
            && exec(QStringLiteral("INSERT INTO LOCARTIP (ID, CODIGO, NOME) VALUES (2, 2, 'BLU-RAY')"))
            && exec(QStringLiteral("INSERT INTO LOCARTAB (ID, CODIGO, NOME, VALOR, DIA) VALUES (1, 1, 'NORMAL', 3.5, 1)"))
            && exec(QStringLiteral("INSERT INTO GENERO (ID, CODIGO, GENERO) VALUES (1, 1, 'ACAO')"))
            && exec(QStringLiteral("INSERT INTO GENERO (ID, CODIGO, GENERO) VALUES (2, 3, 'DRAMA')"))
            && exec(QStringLiteral("INSERT INTO GENERO (ID, CODIGO, GENERO) VALUES (3, 1200, 'DOCUMENTARIO')"));
    }

    bool addTitle(const QString &code, const QString &name, int genre, const QString &status = QStringLiteral("Disponivel"))
    {
        return exec(QStringLiteral("INSERT INTO LOCACAO (ID, CODIGO, NOME, GENERO, TIPO, VALOR, STATUS, LOCACAO) "
                                   "VALUES (GEN_ID(LOCACAO, 1), ?, ?, ?, 1, 1, ?, 0)"),
                    {code, name, genre, status});
    }
    bool addReservation(const QString &code, int customer, const QDate &date, const QString &note = QString())
    {
        return exec(QStringLiteral("INSERT INTO RESERVA (ID, CODIGO, DATA, CODCLI, OBS) VALUES (GEN_ID(RESERVA, 1), ?, ?, ?, ?)"),
                    {code, date, customer, note});
    }
    QString status(const QString &code)
    {
        return single(QStringLiteral("SELECT STATUS FROM LOCACAO WHERE CODIGO = ?"), {code}).toString();
    }

    static QString cover(const QString &name) { return DataFolder::image(name); }
    // A picture file of size in the data folder, to be picked as a cover.
    static QString picture(const QSize &size, const QString &name = QStringLiteral("escolhida.png"))
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::darkBlue);
        const QString path = DataFolder::file(name);
        return image.save(path) ? path : QString();
    }

    // Answers the supervisor confirmation that is about to open: the
    // delivered supervisor account, or "Cancela".
    static void answerSupervisor(bool confirm)
    {
        whenModal<TFormAcessos>([confirm](TFormAcessos *dialog) {
            if (!confirm) {
                dialog->BtnCancela->click();
                return;
            }
            QTest::keyClicks(dialog->EditNome, QStringLiteral("DRAVUNE"));
            QTest::keyClicks(dialog->EditSenha, AppSettings::initialAccountPassword());
            dialog->BtnOk->click();
        });
    }
};
