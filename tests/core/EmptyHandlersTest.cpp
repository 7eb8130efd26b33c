#include "HandlerSources.h"
#include "StartupFixture.h"
#include "support/UserInput.h"

#include "shell/Principal.h"
#include "shell/ProgramEntry.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/Messages.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QPushButton>
#include <QSet>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The program's own source folders (the tests' fixtures folder lies two levels below them).
QStringList programSources()
{
    const QDir root(QDir(QStringLiteral(BRENTA_TEST_FIXTURES_DIR)).filePath(QStringLiteral("../..")));
    QStringList out;
    for (const char *folder : {"app", "collection", "core", "customers", "data", "finance", "fiscal",
                               "platform", "products", "reports", "sales", "screens", "shell",
                               "verticals"})
        out << QDir::cleanPath(root.filePath(QString::fromLatin1(folder)));
    return out;
}

QString describe(const QString &screen, const QList<HandlerSources::Finding> &findings)
{
    QStringList out;
    for (const HandlerSources::Finding &f : findings)
        out << screen + QLatin1Char('/') + f.control + QLatin1String(": ") + f.why;
    return out.join(QLatin1Char('\n'));
}

// A screen with a button of every kind the walk tells apart.
class TelaDosBotoesDeTeste : public QWidget
{
    Q_OBJECT
public:
    explicit TelaDosBotoesDeTeste(QWidget *parent = nullptr) : QWidget(parent)
    {
        auto *l = new QVBoxLayout(this);
        auto botao = [&](const char *nome) {
            auto *b = new QPushButton(QString::fromLatin1(nome), this);
            b->setObjectName(QString::fromLatin1(nome));
            l->addWidget(b);
            return b;
        };
        sbTrabalha = botao("sbTrabalha");
        sbCorpoVazio = botao("sbCorpoVazio");
        sbLambdaVazia = botao("sbLambdaVazia");
        sbChamaNada = botao("sbChamaNada");
        sbSemLigacao = botao("sbSemLigacao");
        sbDesligado = botao("sbDesligado");
        sbDesligado->setEnabled(false);
        sbEscondido = botao("sbEscondido");
        sbEscondido->hide();
        ac_imprimirVazia = new QAction(QStringLiteral("Imprimir"), this);
        ac_imprimirVazia->setObjectName(QStringLiteral("ac_imprimirVazia"));
        ac_imprimirVazia->setShortcut(Qt::Key_F9);
        addAction(ac_imprimirVazia);
        Handlers::connect(ac_imprimirVazia, &QAction::triggered, this, [this] { ac_imprimirVaziaExecute(); });
        Handlers::connect(sbTrabalha, &QPushButton::clicked, this, [this] { sbTrabalhaClick(); });
        Handlers::connect(sbCorpoVazio, &QPushButton::clicked, this, [this] { sbCorpoVazioClick(); });
        Handlers::connect(sbLambdaVazia, &QPushButton::clicked, this, [] {});
        Handlers::connect(sbChamaNada, &QPushButton::clicked, this, [this] { nadaAFazer(); });
        // Disabled for now and wired to nothing (never offered), or wired to an empty lambda
        // (to be enabled some day and then doing nothing).
        sbDesligadoParaSempre = botao("sbDesligadoParaSempre");
        sbDesligadoParaSempre->setEnabled(false);
        Handlers::connect(sbDesligado, &QPushButton::clicked, this, [] {});
        Handlers::connect(sbEscondido, &QPushButton::clicked, this, [] {});
        // An action taken away from the screen: disabled and unwired.
        ac_retirada = new QAction(QStringLiteral("Excluir"), this);
        ac_retirada->setObjectName(QStringLiteral("ac_retirada"));
        ac_retirada->setShortcut(Qt::Key_F3);
        addAction(ac_retirada);
        Handlers::connect(ac_retirada, &QAction::triggered, this, [this] { ac_imprimirVaziaExecute(); });
        Handlers::withdraw(ac_retirada);
    }

    QPushButton *sbTrabalha, *sbCorpoVazio, *sbLambdaVazia, *sbChamaNada, *sbSemLigacao,
        *sbDesligado, *sbEscondido, *sbDesligadoParaSempre;
    QAction *ac_imprimirVazia, *ac_retirada;
    int cliques = 0;

public slots:
    void sbTrabalhaClick() { ++cliques; }
    void sbCorpoVazioClick() {}
    void nadaAFazer()
    {
        // Nothing yet.
    }
    void ac_imprimirVaziaExecute() {}
};

// Controls offered although they do nothing, as their parts would have them: screen class and
// control. None so far: a module still to come says so in a message when it is asked for.
const QSet<QString> kExcecoes = {};

// The program as main starts it, on a new installation's database.
class RibbonScreens : public ProgramEntryTest
{
};

} // namespace

// The walk's judge itself: it names each button and action that does nothing, now or once it
// is enabled, and none that does something, is never offered or is hidden.
TEST(EmptyHandlerDetection, TellsEmptyHandlersFromWorkingOnes)
{
    HandlerSources fontes;
    fontes.read({QStringLiteral(__FILE__)});
    TelaDosBotoesDeTeste tela;
    QStringList achados;
    for (const HandlerSources::Finding &f : fontes.emptyHandlers(&tela))
        achados << f.control;
    achados.sort();
    EXPECT_EQ(achados, QStringList({"ac_imprimirVazia", "sbChamaNada", "sbCorpoVazio", "sbDesligado",
                                    "sbLambdaVazia", "sbSemLigacao"}))
        << describe("TelaDosBotoesDeTeste", fontes.emptyHandlers(&tela)).toStdString();
}

// The ribbon and every screen it opens, as it opens: no button or action they offer is enabled
// and wired to nothing, or wired to a handler that does nothing.
TEST_F(RibbonScreens, NoneOffersAButtonThatDoesNothing)
{
    HandlerSources fontes;
    fontes.read(programSources());
    ASSERT_GT(fontes.methodCount(), 5000) << "the program's sources were not found";

    QStringList achados;
    QSet<QString> telas;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (!fPrincipal || !fPrincipal->isVisible() || fPrincipal->loader())
            return;
        poll.stop();
        auto examina = [&](QWidget *tela) {
            const QString classe = QString::fromLatin1(tela->metaObject()->className());
            telas << classe;
            for (const HandlerSources::Finding &f : fontes.emptyHandlers(tela))
                if (!kExcecoes.contains(classe + QLatin1Char('/') + f.control))
                    achados << describe(classe, {f});
        };
        everyRibbonScreen(fPrincipal, [&](QAction *, QWidget *tela) { examina(tela); });
        // The ribbon itself, its pages closed.
        examina(fPrincipal);
        messages->answerYes();
        UserInput::clickButtonOf(fPrincipal, fPrincipal->action(QStringLiteral("ac_sairdosistema")));
    });
    poll.start(5);

    EXPECT_EQ(ProgramEntry::run(), 0);
    EXPECT_GT(telas.size(), 60);
    achados.removeDuplicates();
    EXPECT_TRUE(achados.isEmpty()) << achados.join(QLatin1Char('\n')).toStdString();
}

#include "EmptyHandlersTest.moc"
