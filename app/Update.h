#pragma once

// The update window (TfmUpdate, "Update program"): the version and where newer ones are published.

#include <QDialog>
#include <QUrl>

class QLabel;
class QPushButton;

// Where newer versions of the program are published. The page's address is a setting,
// [Update] "Page" in the invoice settings file; the page opens in the desktop's web
// browser, as the program embeds none. Only web addresses are opened: the setting is
// outside input and must not start a program or open a local file.
class TfmUpdate : public QDialog {
    Q_OBJECT
public:
    explicit TfmUpdate(QWidget* parent = nullptr);

    QLabel* lbVersion;
    QLabel* lbPage;
    QPushButton* btnOpen;
    QPushButton* btnClose;

    // The address in the settings when it is an http or https address, else empty, with
    // the reason it was not taken (empty when there is no setting at all).
    struct Page {
        QUrl url;
        QString refusal;
    };
    static Page updatePage();

public slots:
    void btnOpenClick();

private:
    Page m_setting;
    QUrl m_page;
};
