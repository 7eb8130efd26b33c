/*
 * Builds the common frame of a screen (toolbar, body, status bar) and puts the user's rights
 * between its actions and the handlers that descendants override. The constructor creates the
 * actions, then the buttons that show them, and last copies the logged user into the fields.
 * Rights are not known until the first attempt to show the screen, when setVisible looks them up,
 * stores them in m_niveis and either opens the screen or keeps it hidden. From then on m_niveis
 * decides which actions and buttons stay available, and it is consulted again whenever a guarded
 * action is triggered.
 */
#include "core/Base.h"

#include "core/FormSupport.h"
#include "platform/ui/AppLook.h"
#include "platform/ui/Handlers.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

TfBase::TfBase(QWidget *owner) : QWidget(owner)
{
    setObjectName(QStringLiteral("fBase"));

    // All actions are made before the toolbar, because button() and the icon table below take
    // their pointers. The handlers are pointers to virtual methods, so a trigger reaches the
    // descendant's override even though the connection is made here in the base.
    ac_incluir = action("ac_incluir", QStringLiteral("&Incluir"), Qt::Key_F1,
                        QStringLiteral("Incluir novo registro ( Tecla de Atalho - F1 )"),
                        &TfBase::ac_incluirExecute);
    ac_alterar = action("ac_alterar", QStringLiteral("&Alterar"), Qt::Key_F2,
                        QStringLiteral("Alterar registro selecionado  ( Tecla de Atalho - F2 )"),
                        &TfBase::ac_alterarExecute);
    ac_excluir = action("ac_excluir", QStringLiteral("&Excluir"), Qt::Key_F3,
                        QStringLiteral("Excluir registro selecionado  ( Tecla de Atalho - F3 )"),
                        &TfBase::ac_excluirExecute);
    ac_visualizar =
        action("ac_visualizar", QStringLiteral("&Visualizar"), Qt::Key_F4,
               QStringLiteral("Visualizar registro selecionado  ( Tecla de Atalho - F4 )"),
               &TfBase::ac_visualizarExecute);
    ac_cancelar = action("ac_cancelar", QStringLiteral("&Cancelar"), Qt::Key_F5,
                         QStringLiteral("Cancelar Alterações  ( Tecla de Atalho - F5 )"),
                         &TfBase::ac_cancelarExecute);
    ac_salvar = action("ac_salvar", QStringLiteral("&Salvar"), Qt::Key_F6,
                       QStringLiteral("Salvar Alterações  ( Tecla de Atalho - F6 )"),
                       &TfBase::ac_salvarExecute);
    ac_sair = action("ac_sair", QStringLiteral("Sai&r"), Qt::Key_Escape,
                     QStringLiteral("Sair da Tela Atual"), &TfBase::ac_sairExecute);
    // An empty key sequence means no shortcut; this action and those below have no button here
    // either, so a descendant has to offer them.
    ac_imprimir = action("ac_imprimir", QStringLiteral("I&mprimir"), {},
                         QStringLiteral("Imprimir dados da tela"), &TfBase::ac_imprimirExecute);
    ac_exportacao = action("ac_exportacao", QStringLiteral("E&xportação"), {}, QString(),
                           &TfBase::ac_exportacaoExecute);
    ac_nav_primeiro = action("ac_nav_primeiro", QStringLiteral("Primeiro"), {},
                             QStringLiteral("Primerio registro"), &TfBase::ac_nav_primeiroExecute);
    ac_nav_anterior = action("ac_nav_anterior", QStringLiteral("Anterior"), {},
                             QStringLiteral("Registro anterior"), &TfBase::ac_nav_anteriorExecute);
    ac_nav_proximo = action("ac_nav_proximo", QStringLiteral("Próximo"), {},
                            QStringLiteral("Próximo registro"), &TfBase::ac_nav_proximoExecute);
    ac_nav_ultimo = action("ac_nav_ultimo", QStringLiteral("Último"), {},
                           QStringLiteral("Último registro"), &TfBase::ac_nav_ultimoExecute);

    // Must exist before the first button() call, which uses it as parent and adds to it.
    ToolBar = new QToolBar(this);
    ToolBar->setObjectName(QStringLiteral("ToolBar"));
    ToolBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    tbtnIncluir = button("tbtnIncluir", ac_incluir, &TfBase::tbtnIncluirClick);
    tbtnAlterar = button("tbtnAlterar", ac_alterar, &TfBase::tbtnAlterarClick);
    tbtnExcluir = button("tbtnExcluir", ac_excluir, &TfBase::tbtnExcluirClick);
    tbtnCancelar = button("tbtnCancelar", ac_cancelar, &TfBase::tbtnCancelarClick);
    tbtnSalvar = button("tbtnSalvar", ac_salvar, &TfBase::tbtnSalvarClick);
    ToolBar->addSeparator();
    // No click handler: the button's default action already runs ac_sairExecute.
    tbtnSair = button("tbtnSair", ac_sair, nullptr);

    const std::pair<QAction *, const char *> icones[] = {
        {ac_incluir, "document-new"},    {ac_alterar, "document-properties"},
        {ac_excluir, "edit-delete"},     {ac_visualizar, "edit-find"},
        {ac_cancelar, "edit-undo"},      {ac_salvar, "document-save"},
        {ac_imprimir, "document-print"}, {ac_sair, "system-log-out"},
    };
    // The buttons made above pick the icons up too, since a tool button follows changes to its
    // default action.
    for (const auto &[acao, icone] : icones)
        acao->setIcon(AppLook::icon(QString::fromLatin1(icone)));
    ToolBar->setIconSize(QSize(24, 24));

    Corpo = new QWidget(this);
    Corpo->setObjectName(QStringLiteral("Corpo"));

    StatusBar = new QStatusBar(this);
    StatusBar->setObjectName(QStringLiteral("StatusBar"));
    StatusBar->setSizeGripEnabled(false);
    StatusPanel0 = new QLabel(StatusBar);
    StatusPanel0->setObjectName(QStringLiteral("StatusPanel0"));
    StatusPanel0->setMinimumWidth(550);
    StatusPanel1 = new QLabel(StatusBar);
    StatusPanel1->setObjectName(QStringLiteral("StatusPanel1"));
    StatusBar->addWidget(StatusPanel0);
    // The stretch gives the second panel the width the first does not take.
    StatusBar->addWidget(StatusPanel1, 1);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(ToolBar);
    layout->addWidget(Corpo, 1);
    layout->addWidget(StatusBar);

    // FormCreate is not virtual: this runs the base's version, and a method of the same name in a
    // descendant is not called from here.
    Handlers::run([this] { FormCreate(); });
}

TfBase::~TfBase()
{
    Handlers::retire(this);
}

QAction *TfBase::action(const char *name, const QString &caption, const QKeySequence &key,
                        const QString &hint, void (TfBase::*handler)())
{
    auto *a = new QAction(caption, this);
    a->setObjectName(QString::fromLatin1(name));
    a->setShortcut(key);
    // Keeps the key to this screen and its children, so several open screens can each use F1 to F6
    // and Esc without clashing.
    a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    a->setToolTip(hint.isEmpty() ? caption : hint);
    // A shortcut works only if its action belongs to a widget. This makes F4 work although
    // ac_visualizar has no button.
    addAction(a);
    // The operation is looked up at the trigger, not now: operacaoDaAcao compares with the ac_
    // members, and the one for this action is assigned only after this method returns.
    // exigirDireito gives no result, so a refusal has to leave by an exception, or the handler on
    // the next line would run.
    QObject::connect(a, &QAction::triggered, this, [this, a, handler] {
        Handlers::run([&] {
            if (const auto operacao = operacaoDaAcao(a))
                exigirDireito(*operacao);
            (this->*handler)();
        });
    });
    return a;
}

QToolButton *TfBase::button(const char *name, QAction *action, void (TfBase::*click)())
{
    auto *b = new QToolButton(ToolBar);
    b->setObjectName(QString::fromLatin1(name));
    b->setDefaultAction(action);
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    // The toolbar holds the button; its visibility is the button's own, and a hidden button
    // leaves no gap.
    auto *holder = new QWidget(ToolBar);
    auto *l = new QHBoxLayout(holder);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(b);
    // The holder's toolbar action is tied to the button, so code elsewhere shows or hides the
    // button itself and need not know about the holder.
    followVisibility(b, ToolBar->addWidget(holder));
    if (click) {
        // A mouse click runs two handlers, first the action's Execute and then this click method,
        // while the shortcut runs only the first. A descendant that put the same work in both
        // would do it twice on a click.
        QObject::connect(b, &QToolButton::clicked, this, [this, action, click] {
            // The click triggered the button's action too, which told the refusal.
            const auto operacao = operacaoDaAcao(action);
            // Asks with permite instead of exigirDireito, so that a refused click does not warn a
            // second time. Actions without an operation, such as ac_cancelar, pass straight
            // through.
            if (operacao && !ScreenRights::permite(m_niveis, *operacao))
                return;
            Handlers::run([&] { (this->*click)(); });
        });
    }
    return b;
}

void TfBase::FormCreate()
{
    // A copy taken when the screen is built; a later change of the logged user does not reach
    // these fields.
    const FormSession::LoggedUser user = FormSession::loggedUser();
    IDUsuario = user.id;
    NomeUsuario = user.nome;
    Usuario_Autoriza_Pagamentos = user.autorizaPagamentos;
    Usuario_Audita_Caixa = user.auditaCaixa;
    // The name is put in last, so a percent sign inside it is not taken for a place marker.
    StatusPanel0->setText(
        QStringLiteral("Usuário Logado : %1 - %2").arg(IDUsuario).arg(NomeUsuario));
}

void TfBase::ac_sairExecute()
{
    FecharFormulario(this);
}

// --- the profile's rights ---------------------------------------------------------------------

void TfBase::setVisible(bool visible)
{
    // The check waits for the first show because by then the descendant's constructor has run and
    // NameMenuAction can be set. It is done once per instance: later shows reuse m_abertura, and
    // hiding never triggers it.
    if (visible && m_abertura == Abertura::NaoVerificada) {
        // Stays false unless the lambda gets to its last line, so a lookup that breaks off inside
        // run counts as a refusal.
        bool abre = false;
        Handlers::run([&] {
            const ScreenRights::Direitos direitos =
                ScreenRights::direitosDaJanela(this, TNameMenuAction);
            // The name the lookup settled on replaces the one set before, and exigirDireito passes
            // it on in later refusals.
            TNameMenuAction = direitos.acao;
            m_niveis = direitos.niveis;
            abre = ScreenRights::podeAbrir(direitos);
        });
        m_abertura = abre ? Abertura::Permitida : Abertura::Recusada;
        if (abre)
            aplicarDireitos();
    }
    if (visible && m_abertura != Abertura::Permitida) {
        // Hides explicitly instead of just returning, so that showing the parent later does not
        // bring a refused screen up with it.
        QWidget::setVisible(false);
        return;
    }
    QWidget::setVisible(visible);
}

void TfBase::aplicarDireitos()
{
    using Op = ScreenRights::Operacao;
    const std::pair<QAction *, Op> guardas[] = {
        {ac_incluir, Op::Incluir},     {ac_alterar, Op::Alterar},   {ac_excluir, Op::Excluir},
        {ac_visualizar, Op::Consultar}, {ac_imprimir, Op::Imprimir}, {ac_exportacao, Op::Exportar},
    };
    for (const auto &[acao, operacao] : guardas) {
        const bool permitido = ScreenRights::permite(m_niveis, operacao);
        // permitido is captured by value, because the predicate can be called after the loop
        // variable is gone.
        ScreenRights::manterDesabilitada(acao, [permitido] { return permitido; });
    }
    // Saving serves both new and changed records, so either right is enough; it is taken away only
    // when both are missing.
    const bool grava = m_niveis.Incluir || m_niveis.Alterar;
    ScreenRights::manterDesabilitada(ac_salvar, [grava] { return grava; });
    // Only hidden here: a screen that does not offer an operation hid its button already.
    for (const auto &[botao, permitido] : {std::pair{tbtnIncluir, m_niveis.Incluir},
                                           std::pair{tbtnAlterar, m_niveis.Alterar},
                                           std::pair{tbtnExcluir, m_niveis.Excluir},
                                           std::pair{tbtnSalvar, grava}}) {
        if (!permitido)
            botao->setVisible(false);
    }
}

void TfBase::exigirDireito(ScreenRights::Operacao operacao) const
{
    ScreenRights::exigir(m_niveis, operacao, TNameMenuAction, this);
}

std::optional<ScreenRights::Operacao> TfBase::operacaoDaAcao(const QAction *acao) const
{
    using Op = ScreenRights::Operacao;
    if (acao == ac_incluir)
        return Op::Incluir;
    if (acao == ac_alterar)
        return Op::Alterar;
    if (acao == ac_excluir)
        return Op::Excluir;
    if (acao == ac_imprimir)
        return Op::Imprimir;
    if (acao == ac_exportacao)
        return Op::Exportar;
    // This agrees with grava in aplicarDireitos: with Incluir the answer is a permitted operation,
    // with only Alterar likewise, and with neither it is Alterar, which the profile denies, so the
    // save is refused.
    if (acao == ac_salvar)
        // A settings screen saves what was added or changed.
        return m_niveis.Incluir ? Op::Incluir : Op::Alterar;
    // No operation means no check: the caller goes straight on to the handler.
    return std::nullopt;
}
