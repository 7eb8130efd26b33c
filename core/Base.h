#pragma once

#include "core/ScreenRights.h"

#include <QWidget>
#include <optional>

class QAction;
class QLabel;
class QStatusBar;
class QToolBar;
class QToolButton;

// The frame of the settings screens: a toolbar of database actions with their function keys,
// the user status bar, and no dataset. Descendants implement the actions they use; the base
// only closes the screen (Esc).
class TfBase : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString NameMenuAction READ NameMenuAction WRITE setNameMenuAction)
public:
    explicit TfBase(QWidget *owner = nullptr);
    ~TfBase() override;

    int IDUsuario = 0;
    QString NomeUsuario;
    bool Usuario_Autoriza_Pagamentos = false;
    bool Usuario_Audita_Caixa = false;
    QString TNameMenuAction;
    QString NameMenuAction() const { return TNameMenuAction; }
    void setNameMenuAction(const QString &name) { TNameMenuAction = name; }

    QAction *ac_incluir;
    QAction *ac_alterar;
    QAction *ac_excluir;
    QAction *ac_visualizar;
    QAction *ac_cancelar;
    QAction *ac_salvar;
    QAction *ac_sair;
    QAction *ac_imprimir;
    QAction *ac_exportacao;
    QAction *ac_nav_primeiro;
    QAction *ac_nav_anterior;
    QAction *ac_nav_proximo;
    QAction *ac_nav_ultimo;

    QToolBar *ToolBar;
    QToolButton *tbtnIncluir;
    QToolButton *tbtnAlterar;
    QToolButton *tbtnExcluir;
    QToolButton *tbtnCancelar;
    QToolButton *tbtnSalvar;
    QToolButton *tbtnSair;
    QStatusBar *StatusBar;
    QLabel *StatusPanel0;
    QLabel *StatusPanel1;

    // Where descendants put their controls, between the toolbar and the status bar.
    QWidget *Corpo;

    void FormCreate();

    // The screen opens only when the profile lets it (the rights of its own ribbon action,
    // however it was opened); the operations the profile denies have their buttons hidden and
    // their actions disabled, and refuse when triggered all the same.
    void setVisible(bool visible) override;

public slots:
    virtual void ac_incluirExecute() {}
    virtual void ac_alterarExecute() {}
    virtual void ac_excluirExecute() {}
    virtual void ac_visualizarExecute() {}
    virtual void ac_cancelarExecute() {}
    virtual void ac_salvarExecute() {}
    virtual void ac_sairExecute();
    virtual void ac_imprimirExecute() {}
    virtual void ac_exportacaoExecute() {}
    virtual void ac_nav_primeiroExecute() {}
    virtual void ac_nav_anteriorExecute() {}
    virtual void ac_nav_proximoExecute() {}
    virtual void ac_nav_ultimoExecute() {}
    virtual void tbtnIncluirClick() {}
    virtual void tbtnAlterarClick() {}
    virtual void tbtnExcluirClick() {}
    virtual void tbtnCancelarClick() {}
    virtual void tbtnSalvarClick() {}

protected:
    // An operation the profile denies on this screen: the warning, and the handler ends.
    void exigirDireito(ScreenRights::Operacao operacao) const;

private:
    // The operation an action of the toolbar runs, when the profile rules it.
    std::optional<ScreenRights::Operacao> operacaoDaAcao(const QAction *acao) const;
    void aplicarDireitos();
    enum class Abertura { NaoVerificada, Permitida, Recusada };
    Abertura m_abertura = Abertura::NaoVerificada;
    FormSession::Levels m_niveis;

    QAction *action(const char *name, const QString &caption, const QKeySequence &key,
                    const QString &hint, void (TfBase::*handler)());
    QToolButton *button(const char *name, QAction *action, void (TfBase::*click)());
};
