#pragma once

// The About box (TAboutBox, "About"): the program's version and makers.

#include <QDialog>
#include <QStringList>

class QLabel;

// The About box: the start picture, the makers' contact lines, the version and copyright
// taken from the program's own version information.
class TAboutBox : public QDialog {
    Q_OBJECT
public:
    explicit TAboutBox(QWidget* parent = nullptr);

    // The ten version values in their fixed order: CompanyName, FileDescription, FileVersion,
    // InternalName, LegalCopyright, LegalTradeMarks, OriginalFilename, ProductName,
    // ProductVersion, Comments.
    const QStringList& versionValues() const { return m_values; }

    QLabel* lbVersion;
    QLabel* lbCopyright;

private:
    QStringList m_values;
};
