#include "fiscal/invoicing/emission/EmissionStepsWindow.h"

#include "dfe/model/FiscalText.h"
#include "platform/ui/EventWait.h"
#include "platform/ui/Handlers.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

EmissionStepsWindow::EmissionStepsWindow(QWidget *owner, const QString &name, const QString &title)
    : QDialog(owner, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(name);
    setWindowTitle(title);
    QPalette branco = palette();
    branco.setColor(QPalette::Window, Qt::white);
    setPalette(branco);
    setAutoFillBackground(true);
    Aguardar = [](int ms) { EventWait::processEventsFor(ms); };
}

EmissionStepsWindow::~EmissionStepsWindow()
{
    Handlers::retire(this);
}

QLabel *EmissionStepsWindow::marca(QWidget *pai, const QString &nome, const QString &simbolo,
                                   const QString &cor)
{
    auto *l = new QLabel(simbolo, pai);
    l->setObjectName(nome);
    l->setFixedWidth(22);
    l->setAlignment(Qt::AlignCenter);
    l->setStyleSheet(QStringLiteral("QLabel { color: %1; font-weight: bold; font-size: 15px; }")
                         .arg(cor));
    l->hide();
    return l;
}

QLabel *EmissionStepsWindow::figura(QWidget *pai, const QString &nome, const QString &texto,
                                    const QString &fundo)
{
    auto *l = new QLabel(texto, pai);
    l->setObjectName(nome);
    l->setAlignment(Qt::AlignCenter);
    l->setFixedSize(86, 56);
    l->setStyleSheet(QStringLiteral("QLabel { color: white; background: %1; font-weight: bold; "
                                    "font-size: 16px; border-radius: 6px; }")
                         .arg(fundo));
    return l;
}

QGridLayout *EmissionStepsWindow::montarPassos(QWidget *pagina)
{
    auto *passos = new QGridLayout;
    auto linha = [&](int r, QLabel *&rotulo, const char *nome, const char *texto,
                     QLabel *&rodando, const char *n1, QLabel *&feito, const char *n2,
                     QLabel *&falhou, const char *n3) {
        rodando = marca(pagina, QString::fromLatin1(n1), QStringLiteral("►"),
                        QStringLiteral("#1565c0"));
        feito = marca(pagina, QString::fromLatin1(n2), QStringLiteral("✔"),
                      QStringLiteral("#2e7d32"));
        falhou = marca(pagina, QString::fromLatin1(n3), QStringLiteral("✖"),
                       QStringLiteral("#c62828"));
        rotulo = new QLabel(QString::fromUtf8(texto), pagina);
        rotulo->setObjectName(QString::fromLatin1(nome));
        rotulo->hide();
        auto *marcas = new QHBoxLayout;
        marcas->setSpacing(0);
        marcas->addWidget(rodando);
        marcas->addWidget(feito);
        marcas->addWidget(falhou);
        passos->addLayout(marcas, r, 0);
        passos->addWidget(rotulo, r, 1);
    };
    linha(0, lbl_validar, "lbl_validar", "Validando NFe", img_validando, "img_validando",
          img_validado, "img_validado", img_validando_nao, "img_validando_nao");
    linha(1, lbl_assinar, "lbl_assinar", "Assinando NFe", img_assinando, "img_assinando",
          img_assinado, "img_assinado", img_assinar_nao, "img_assinar_nao");
    linha(2, lbl_transmitir, "lbl_transmitir", "Transmitindo NFe", img_transmitindo,
          "img_transmitindo", img_transmitido, "img_transmitido", img_transmitir_nao,
          "img_transmitir_nao");
    linha(3, lbl_RespostaSEFAZ, "lbl_RespostaSEFAZ", "Resposta SEFAZ", img_Resposta,
          "img_Resposta", img_resposta_ok, "img_resposta_ok", img_resposta_nao,
          "img_resposta_nao");
    // The result has no running mark: it is done or failed.
    QLabel *semUso = nullptr;
    linha(4, lbl_ok, "lbl_ok", "NFe Gerada com sucesso !!!", semUso, "img_ok_sem_uso", img_ok,
          "img_ok", img_ok_nao, "img_ok_nao");
    passos->setColumnStretch(1, 1);
    return passos;
}

QHBoxLayout *EmissionStepsWindow::montarChave(QWidget *pagina)
{
    auto *chave = new QHBoxLayout;
    lbl_ChaveAcesso = new QLabel(QStringLiteral("Chave de Acesso :"), pagina);
    lbl_ChaveAcesso->setObjectName(QStringLiteral("lbl_ChaveAcesso"));
    EditChave = new QLineEdit(pagina);
    EditChave->setObjectName(QStringLiteral("EditChave"));
    EditChave->setReadOnly(true);
    lbl_ChaveAcesso->hide();
    EditChave->hide();
    chave->addWidget(lbl_ChaveAcesso);
    chave->addWidget(EditChave, 1);
    return chave;
}

void EmissionStepsWindow::passo(QLabel *rotulo, const QString &texto, QLabel *rodando,
                                QLabel *feito, QLabel *falhou, int estado)
{
    rotulo->setText(texto);
    rotulo->show();
    if (rodando)
        rodando->setVisible(estado == 0);
    feito->setVisible(estado == 1);
    falhou->setVisible(estado == 2);
}

QString chave44(const QString &texto)
{
    QString t = texto.trimmed();
    if (t.startsWith(QLatin1String("NFe")) || t.startsWith(QLatin1String("CFe")))
        t = t.mid(3);
    return t.size() == 44 && FiscalText::isAllDigits(t) ? t : QString();
}
