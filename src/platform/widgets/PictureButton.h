#pragma once
#include <QAbstractButton>
#include <QPixmap>
#include <QSize>

// A picture that works as a button, with a hand cursor: shown at its own
// size when there is room, and scaled down with its proportions kept when
// the row it sits in is narrower, so a row of them always stays whole on
// the screen instead of hiding its last pictures.
class PictureButton : public QAbstractButton
{
    Q_OBJECT
public:
    explicit PictureButton(const QPixmap &picture, QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    QPixmap m_picture;
    bool m_hovered = false;
};
