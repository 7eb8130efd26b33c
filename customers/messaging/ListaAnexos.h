#pragma once

#include <QListWidget>
#include <QStringList>

class QMenu;

// The attachment list of the e-mail screens: "Anexar Arquivo(s)" and the Insert key add files
// (each path once), the Delete key removes the selected one, and the pop-up menu removes the
// selected one or all.
class ListaAnexos : public QListWidget
{
    Q_OBJECT
public:
    explicit ListaAnexos(QWidget *parent = nullptr);
    QStringList arquivos() const;
    void adicionar(const QStringList &caminhos);
    // Opens the multi-select file dialog and adds what was chosen.
    void anexarArquivos();

    QMenu *pmAnexos;
    QAction *menuExcluirItem, *menuExcluirTodos;

protected:
    void keyPressEvent(QKeyEvent *event) override;
};
