#include "core/ScreenRights.h"

#include "core/ScreenRegistry.h"
#include "platform/Exceptions.h"
#include "platform/ui/Messages.h"

#include <QAction>
#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace ScreenRights {

QString acaoDaTela(const QMetaObject *classe, const QString &dada)
{
    const QStringList acoes = ScreenRegistry::actionsOf(classe);
    if (acoes.isEmpty() || acoes.contains(dada))
        return dada;
    // Whoever opened it does not choose its rights: a screen of a ribbon action is that
    // action's screen.
    return acoes.first();
}

FormSession::Levels niveis(const QString &acao)
{
    return FormSession::permissions(acao);
}

FormSession::Levels todos()
{
    return FormSession::Levels{true, true, true, true, true, true};
}

bool permite(const FormSession::Levels &n, Operacao operacao)
{
    switch (operacao) {
    case Operacao::Abrir:
        return n.Permissao && n.Consultar;
    case Operacao::Consultar:
        return n.Consultar;
    case Operacao::Incluir:
        return n.Incluir;
    case Operacao::Alterar:
        return n.Alterar;
    case Operacao::Excluir:
        return n.Excluir;
    case Operacao::Imprimir:
    case Operacao::Exportar:
        // A file written from a list takes the data out as a print does.
        return n.Imprimir;
    }
    return false;
}

QString nomeDaTela(const QString &acao, const QWidget *tela)
{
    const QString legenda = ScreenRegistry::actionCaption(acao);
    if (!legenda.isEmpty())
        return legenda;
    const QString titulo = tela ? tela->windowTitle().trimmed() : QString();
    return titulo.isEmpty() ? acao : titulo;
}

QString textoRecusa(Operacao operacao, const QString &nomeTela)
{
    QString negado;
    switch (operacao) {
    case Operacao::Abrir:
        negado = QStringLiteral("abrir a tela \"%1\"");
        break;
    case Operacao::Consultar:
        negado = QStringLiteral("visualizar os registros da tela \"%1\"");
        break;
    case Operacao::Incluir:
        negado = QStringLiteral("incluir registros na tela \"%1\"");
        break;
    case Operacao::Alterar:
        negado = QStringLiteral("alterar registros na tela \"%1\"");
        break;
    case Operacao::Excluir:
        negado = QStringLiteral("excluir registros na tela \"%1\"");
        break;
    case Operacao::Imprimir:
        negado = QStringLiteral("imprimir na tela \"%1\"");
        break;
    case Operacao::Exportar:
        negado = QStringLiteral("exportar os dados da tela \"%1\" (a exportação segue a "
                                "permissão de imprimir)");
        break;
    }
    return QStringLiteral("Atenção... O seu perfil de usuário não permite ") + negado.arg(nomeTela)
           + QStringLiteral(".\nSolicite a liberação ao administrador do sistema.");
}

void exigir(const FormSession::Levels &n, Operacao operacao, const QString &acao,
            const QWidget *tela)
{
    if (permite(n, operacao))
        return;
    Messages::warning(textoRecusa(operacao, nomeDaTela(acao, tela)));
    abortSilently();
}

void exigirNaTela(const QWidget *tela, Operacao operacao)
{
    if (!tela)
        return;
    const QString acao =
        acaoDaTela(tela->metaObject(), tela->property("NameMenuAction").toString());
    if (acao.isEmpty())
        return;
    exigir(niveis(acao), operacao, acao, tela);
}

bool podeAbrir(const FormSession::Levels &n, const QString &acao, const QWidget *tela)
{
    if (permite(n, Operacao::Abrir))
        return true;
    const QString texto = textoRecusa(Operacao::Abrir, nomeDaTela(acao, tela));
    // The application outlives the screen, which its opener may free at once.
    QTimer::singleShot(0, qApp, [texto] { Messages::warning(texto); });
    return false;
}

void manterDesabilitada(QAction *acao, std::function<bool()> permitido)
{
    auto segue = [acao, permitido = std::move(permitido)] {
        if (acao->isEnabled() && !permitido())
            acao->setEnabled(false);
    };
    QObject::connect(acao, &QAction::changed, acao, segue);
    segue();
}

bool verificadaPelaBase(const QWidget *tela)
{
    return tela
           && (tela->inherits("TfFormBase") || tela->inherits("TfFormBaseConsulta")
               || tela->inherits("TfFormBaseLancamentos")
               || tela->inherits("TfFormBaseParamRelatorio") || tela->inherits("TfBase"));
}

} // namespace ScreenRights
