#pragma once

// The snapshot window (TfmSnapshot, "Snapshot"): the present year's result so far.

#include "widgets/Form.h"

#include <memory>

class QLabel;

namespace data {
class Session;
}

// "Snapshot": the result of the present calendar year so far, income less expense by the
// codes stored with the transactions. It counts again each time it becomes the active
// window, just after the activation.
class TfmSnapshot : public widgets::Form {
    Q_OBJECT
public:
    explicit TfmSnapshot(QWidget* parent = nullptr);
    ~TfmSnapshot() override;

    QLabel* Label1;
    QLabel* lbResultat;
    QAction* mnAter;
    QAction* Hjlp1;

    void FormActivate();

protected:
    bool event(QEvent* event) override;

private:
    void FormCreate();

    std::unique_ptr<data::Session> m_session;
    // The window loses and regains activation around its own message box; that is no
    // new activation and must not show the message again.
    bool m_inMessage = false;
    bool m_awayForMessage = false;
};
