#pragma once

#include <QComboBox>

namespace Project2 {

// A list-only combo box that says when its list opens and closes.
//
// listOpened() comes before the list is shown, so a handler may refill the items (the port scan
// does). listClosed() comes once per opening, however the list went away, and only after a choice
// made in the list has become the current index: the handler reads the new selection.
// Opening and closing without a choice changes no index.
class ListComboBox : public QComboBox
{
    Q_OBJECT

public:
    explicit ListComboBox(QWidget *parent = nullptr);

    void showPopup() override;
    void hidePopup() override;

    bool listOpen() const noexcept { return mOpen; }

signals:
    void listOpened();
    void listClosed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void closed();

    bool mOpen = false;
};

} // namespace Project2
