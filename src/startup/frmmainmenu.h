#pragma once

#include <QMainWindow>

// The program's one long-lived window. Closing it writes the last click-trail text, closes the user's
// log-in row and, with no window left, ends the program.
class frmMainMenu : public QMainWindow {
    Q_OBJECT
public:
    static frmMainMenu& instance();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    frmMainMenu();
    void Form_Load();
    void Form_Unload();
};
