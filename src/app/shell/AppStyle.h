#pragma once
class QApplication;

// The program's language and look: Qt's own Portuguese (Brazil) texts for the
// standard dialogs, and one style for every window (password boxes show "*").
void installAppLanguageAndStyle(QApplication &app);
