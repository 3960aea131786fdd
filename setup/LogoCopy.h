#pragma once

// The logotype installation window (TfmLogoCopy, "Install logotype"): finds a logotype and installs it.

#include "widgets/Form.h"

#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

// "Install logotype": finds a picture named "Logotype.bmp" below a folder, shows it, and on
// the user's consent copies it as "Logo.bmp" into the data folder, where documents and
// reports find it. A file of that name that does not load as a picture is not offered, and
// the old logotype is replaced in one step, never deleted first.
class TfmLogoCopy : public widgets::Form {
    Q_OBJECT
public:
    explicit TfmLogoCopy(QWidget* parent = nullptr);

    QLineEdit* edDrive;
    QPushButton* btnSearch;
    QLabel* Label3;  // no logotype found
    QLabel* Image1;
    QLabel* Label2;  // install this picture?
    QPushButton* btnYes;
    QPushButton* btnNo;
    QLabel* Label4;  // installed

    void btnSearchClick();
    void btnYesClick();
    void btnNoClick();

    const QString& chosenPicture() const { return m_chosen; }

    // Depth-first search for a file name below a folder (the name's letter case is not
    // significant; folders reached through symbolic links are not entered). Returns the
    // folder that holds it, or nothing.
    static std::optional<QString> SearchFile(const QString& fileName, const QString& folder);

private:
    void FormCreate();
    void initialState();

    QString m_chosen;
};
