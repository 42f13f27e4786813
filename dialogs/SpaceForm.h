// The allowed space dialog: the number of megabytes the user may keep on the server.
#pragma once

#include "NoEscapeDialog.h"

#include <cstdint>

class QLineEdit;
class QPushButton;
class TUpDown;

// Kept for the whole run and shown with exec(). The caller sets Allowance, and reads it back
// only after QDialog::Accepted. Only a step of the arrows changes Allowance, so a value the
// arrows cannot show (not whole megabytes, or beyond their range) comes back as it was set.
class TFormSpace : public TNoEscapeDialog {
    Q_OBJECT
public:
    static constexpr int kMaximumMegabytes = 1000;

    explicit TFormSpace(QWidget* Parent = nullptr);

    int32_t Allowance = 0; // bytes; 0 for no limit

protected:
    void showEvent(QShowEvent* Event) override;

private:
    void FormShow();
    void UpDownSpaceClick();

    QLineEdit* EditSpace = nullptr;
    TUpDown* UpDownSpace = nullptr;
    QPushButton* ButtonOK = nullptr;
    QPushButton* ButtonCancel = nullptr;
};
