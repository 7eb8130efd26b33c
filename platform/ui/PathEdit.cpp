/*
 * Joins a line edit and a "..." button in one row. The button and outside callers both go through
 * choose(), which starts the dialog from the edit's text, and on acceptance writes the path and
 * then emits chosen. Typing and setText do not emit it.
 */
#include "platform/ui/PathEdit.h"

#include "platform/ui/Handlers.h"
#include "platform/ui/Messages.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>

PathEdit::PathEdit(Mode mode, QWidget *parent, const QString &filter)
    : QWidget(parent), m_mode(mode), m_filter(filter)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    m_edit = new QLineEdit(this);
    m_button = new QToolButton(this);
    m_button->setText(QStringLiteral("..."));
    m_button->setToolTip(mode == Mode::Folder ? QStringLiteral("Selecionar a pasta")
                                              : QStringLiteral("Selecionar o arquivo"));
    // Reached with Tab only, so a click on the button does not take the focus from the edit.
    m_button->setFocusPolicy(Qt::TabFocus);
    layout->addWidget(m_edit, 1);
    layout->addWidget(m_button);
    setFocusProxy(m_edit);
    Handlers::connect(m_button, &QToolButton::clicked, this, [this] { choose(); });
}

QString PathEdit::text() const
{
    return m_edit->text();
}

void PathEdit::setText(const QString &text)
{
    m_edit->setText(text);
}

void PathEdit::setMaxLength(int length)
{
    m_edit->setMaxLength(length);
}

bool PathEdit::choose()
{
    QFileDialog dialog(window(), m_title, QFileInfo(m_edit->text()).absolutePath(), m_filter);
    dialog.setObjectName(QStringLiteral("OpenDialog"));
    if (m_mode == Mode::Folder) {
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly, true);
        // The constructor's start folder is the parent, "/dados" for "/dados/fotos"; here the
        // typed folder itself is opened.
        if (!m_edit->text().isEmpty())
            dialog.setDirectory(m_edit->text());
    } else {
        dialog.setFileMode(QFileDialog::ExistingFile);
    }
    // Cancelling, or accepting with nothing selected, leaves the edit untouched.
    if (ModalRunner::exec(&dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    m_edit->setText(dialog.selectedFiles().constFirst());
    emit chosen(m_edit->text());
    return true;
}
