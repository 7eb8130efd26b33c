/*
 * Keeps a list of file paths in a list widget, where the text of each item is the path itself and
 * no second copy is held. The file dialog hands its choice to adicionar, which drops duplicates,
 * and arquivos reads the paths back in the order shown. The keyboard and the pop-up menu reach the
 * same removal and adding steps.
 */
#include "customers/messaging/ListaAnexos.h"

#include "platform/ui/Handlers.h"
#include "platform/ui/Messages.h"

#include <QFileDialog>
#include <QKeyEvent>
#include <QMenu>

ListaAnexos::ListaAnexos(QWidget *parent) : QListWidget(parent)
{
    setObjectName(QStringLiteral("lbAnexos"));
    pmAnexos = new QMenu(this);
    pmAnexos->setObjectName(QStringLiteral("pmAnexos"));
    menuExcluirItem = pmAnexos->addAction(QStringLiteral("Excluir Item selecionado"));
    menuExcluirItem->setObjectName(QStringLiteral("menuExcluirItem"));
    menuExcluirTodos = pmAnexos->addAction(QStringLiteral("Excluir todos"));
    menuExcluirTodos->setObjectName(QStringLiteral("menuExcluirTodos"));
    // Deleting a QListWidgetItem also takes its row out of the list. With no current item the
    // pointer is null and the delete does nothing.
    Handlers::connect(menuExcluirItem, &QAction::triggered, this,
                      [this] { delete currentItem(); });
    Handlers::connect(menuExcluirTodos, &QAction::triggered, this, [this] { clear(); });
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { pmAnexos->popup(mapToGlobal(p)); });
}

QStringList ListaAnexos::arquivos() const
{
    QStringList out;
    for (int i = 0; i < count(); ++i)
        out << item(i)->text();
    return out;
}

void ListaAnexos::adicionar(const QStringList &caminhos)
{
    // This snapshot holds the paths listed before the call, while findItems searches the live
    // list. Given {a, a} and an empty list, the second a is stopped by findItems alone.
    const QStringList atuais = arquivos();
    for (const QString &c : caminhos)
        if (!atuais.contains(c) && findItems(c, Qt::MatchExactly).isEmpty())
            addItem(c);
}

void ListaAnexos::anexarArquivos()
{
    QFileDialog dialogo(this);
    dialogo.setFileMode(QFileDialog::ExistingFiles);
    dialogo.setNameFilters({QStringLiteral("Arq. WinZip (*.ZIP *.zip)"),
                            QStringLiteral("Arq. WinRar (*.RAR *.rar)"),
                            QStringLiteral("FIREBIRD (*.FDB *.fdb)"), QStringLiteral("Todos (*)")});
    dialogo.selectFile(QStringLiteral("*.ZIP"));
    if (ModalRunner::exec(&dialogo) == QDialog::Accepted)
        adicionar(dialogo.selectedFiles());
}

void ListaAnexos::keyPressEvent(QKeyEvent *event)
{
    // The keys handled here return early, so the base class never sees them; the rest keep the
    // list's normal navigation.
    if (event->key() == Qt::Key_Insert) {
        Handlers::run([this] { anexarArquivos(); });
        return;
    }
    if (event->key() == Qt::Key_Delete) {
        delete currentItem();
        return;
    }
    QListWidget::keyPressEvent(event);
}
