#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <memory>

class QLockFile;
class QWidget;

// Finding a program's main window by its exact title, across the programs of one user. A
// main window announces its title while it lives (WindowBeacon): a lock file named after the
// title, held by the window's process, and beside it whether the window takes input. A lock
// left by a program that is gone no longer counts.
namespace TopLevelWindows {

// Whether a window with exactly this title is announced by a running program and enabled.
bool findEnabled(const QString &title);

// The folder of the announcements (the user's runtime folder by default); tests use one of
// their own so that parallel runs do not see each other.
void setFolder(const QString &folder);
QString announcementPath(const QString &title);

} // namespace TopLevelWindows

// Announces a window under its title while the window lives.
class WindowBeacon : public QObject
{
    Q_OBJECT
public:
    explicit WindowBeacon(QWidget *window);
    ~WindowBeacon() override;
    bool announced() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void writeState();

    QPointer<QWidget> m_window;
    QString m_path;
    std::unique_ptr<QLockFile> m_lock;
};
