/*
 * Dialog that imports customers from a text file with fields separated by "|". The button handler
 * checks the insert right and the path, then ImportarArquivo decodes the file, demands the header
 * and turns each "E|" line into a TCliente through LerLinha. A customer whose document is already
 * found is skipped; the others get a municipality and go to inserir, which writes them one at a
 * time through the shared cdsCliente. The first failed write ends the run, and nothing here undoes
 * the customers written before it.
 */
#include "customers/registry/ImportaClientes.h"

#include "core/Mensagem.h"
#include "data/DMClient.h"
#include "platform/Exceptions.h"
#include "platform/data/ClientDataSet.h"
#include "platform/os/Cp1252.h"
#include "platform/ui/EventWait.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/Messages.h"
#include "platform/ui/PathEdit.h"
#include "core/PartyLookups.h"

#include <QComboBox>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// Digits laid into a mask: each '9' takes the next digit, other characters stay; a text
// shorter than the mask stops where its digits end.
QString mascara(const QString &digitos, const QString &mask)
{
    QString out;
    int i = 0;
    for (const QChar m : mask) {
        // Tested before literals too, so no separator is left dangling: with "999.999.999-99",
        // "123" gives "123" and not "123.", while "12345678901" gives "123.456.789-01". The input
        // must be bare digits, because a dot in it would be consumed as one.
        if (i >= digitos.size())
            break;
        out += m == QLatin1Char('9') ? digitos[i++] : m;
    }
    // Digits beyond the mask are kept at the end: "123456789" in "99.999-999" gives "12.345-6789".
    return out + digitos.mid(i);
}

// Where a customer whose municipality the registry does not know is placed: the customers'
// default municipality of the settings, else the company's own. A customer always needs a
// municipality the registry has, so none of the file's customers is lost for a name spelled
// differently.
int municipioSubstituto()
{
    ClientDataSet *config = DMClient->cdsConfiguracoesGerais;
    if (!config->active())
        DMClient->SelecionaConfig_Gerais_Empresa(DMClient->idEmpresa_DM);
    if (config->active() && !config->isEmpty()) {
        // A missing column and a zero both count as "not set" and fall through to the company's
        // own municipality.
        if (const Field *f = config->findField(QStringLiteral("CLIENTE_ID_MUNICIPIO_PADRAO")); f && f->asInteger() != 0)
            return f->asInteger();
    }
    ClientDataSet *empresa = DMClient->cdsEmpresa;
    if (!empresa->active())
        empresa->open();
    return empresa->lookup(QStringLiteral("ID"), DMClient->idEmpresa_DM, QStringLiteral("ID_MUNICIPIO")).toInt();
}

} // namespace

TfrmImportaClientes::TfrmImportaClientes(QWidget *owner) : TfFormBaseDialogo(owner)
{
    setObjectName(QStringLiteral("frmImportaClientes"));
    setWindowTitle(QStringLiteral("Importação de Clientes"));
    auto *layout = new QVBoxLayout(this);
    auto *grade = new QGridLayout;
    grade->addWidget(new QLabel(QStringLiteral("Tipo de Importação"), this), 0, 0);
    cbTipoImportacao = new QComboBox(this);
    cbTipoImportacao->setObjectName(QStringLiteral("cbTipoImportacao"));
    cbTipoImportacao->addItem(QStringLiteral("Arquivo TXT do Emissor NF-e"));
    grade->addWidget(cbTipoImportacao, 1, 0);
    imgEmissor = new QLabel(this);
    imgEmissor->setObjectName(QStringLiteral("imgEmissor"));
    grade->addWidget(imgEmissor, 0, 1, 2, 1);
    grade->addWidget(new QLabel(QStringLiteral("Localize o arquivo"), this), 2, 0, 1, 2);
    edtArquivo = new PathEdit(PathEdit::Mode::File, this, QStringLiteral("Texto (*.txt);;Todos (*)"));
    edtArquivo->setObjectName(QStringLiteral("edtArquivo"));
    edtArquivo->setMinimumWidth(420);
    grade->addWidget(edtArquivo, 3, 0, 1, 2);
    layout->addLayout(grade);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch(1);
    btnImportar = new QPushButton(QStringLiteral("Importar"), this);
    btnImportar->setObjectName(QStringLiteral("btnImportar"));
    btnCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    botoes->addWidget(btnImportar);
    botoes->addWidget(btnCancelar);
    layout->addLayout(botoes);

    Handlers::connect(btnImportar, &QPushButton::clicked, this, [this] { btnImportarClick(); });
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    Handlers::connect(cbTipoImportacao, &QComboBox::currentIndexChanged, this,
                      [this] { cbTipoImportacaoChange(); });
    // Called by hand because the item was added before the signal was connected, so that first
    // index change reached no handler.
    cbTipoImportacaoChange();
}

void TfrmImportaClientes::cbTipoImportacaoChange()
{
    // The issuer program's mark: a document picture stands for it.
    imgEmissor->setPixmap(style()->standardIcon(QStyle::SP_FileIcon).pixmap(48, 48));
}

void TfrmImportaClientes::btnImportarClick()
{
    if (!bPodeIncluir) {
        Messages::warning(QStringLiteral("Atenção...\nSeu perfil não permite incluir Clientes."));
        return;
    }
    if (edtArquivo->text().trimmed().isEmpty()) {
        Messages::warning(QStringLiteral("Por Favor informe o caminho do arquivo!"));
        return;
    }
    // False also covers a file without any "E|" line. After a failure that ImportarArquivo has
    // already explained, this general warning comes as a second message.
    if (ImportarArquivo(edtArquivo->text().trimmed()))
        Messages::information(QStringLiteral("Importação concluída com sucesso!"));
    else
        Messages::warning(QStringLiteral("Ocorreu um erro durante a importação!"));
}

TCliente TfrmImportaClientes::LerLinha(const QString &linha)
{
    // The tag stays at index 0, so field numbers equal list indexes: in "E|CPF|12345678901|NOME",
    // campo(1) is "CPF", campo(2) the document and campo(3) the name.
    const QStringList campos = linha.split(QLatin1Char('|'));
    // Field n of the record (the line's first field is the "E" tag).
    auto campo = [&campos](int n) { return n < campos.size() ? campos[n].trimmed() : QString(); };
    TCliente c;
    c.pID_Empresa = DMClient ? DMClient->idEmpresa_DM : 0;
    // No field read here gives a birth date, so the moment of the import stands in, and inserir
    // stores its date part in DTNASCIMENTO.
    c.pDTNascto = QDateTime::currentDateTime();
    // Only the tag "CPF" makes a person.
    c.pPF_J = campo(1) == QLatin1String("CPF") ? QStringLiteral("F") : QStringLiteral("J");
    const QString documento = campo(2);
    // Only one of the two documents is filled; the other stays empty, and inserir stores it as
    // null.
    if (c.pPF_J == QLatin1String("F"))
        c.pCPF = mascara(documento, QStringLiteral("999.999.999-99"));
    else
        c.pCNPJ = mascara(documento, QStringLiteral("99.999.999/9999-99"));
    // The record's single name feeds both the name and the company name.
    c.pNome = campo(3);
    c.pRazao = campo(3);
    c.pIE = campo(4);
    c.pSUFRAMA = campo(5);
    c.pEndereco = campo(6);
    c.pEnderecoNum = campo(7);
    c.pComplemento = campo(8);
    c.pBairro = campo(9);
    c.sMunicipio = campo(11).toUpper();
    c.pUF = campo(12);
    // Eight digits become ten characters, "12345678" giving "12.345-678", which just fits the cut
    // to 10 made in inserir.
    c.pCEP = mascara(campo(13), QStringLiteral("99.999-999"));
    c.pFONE = campo(16);
    return c;
}

// Works in two stages: post() puts the row into the client dataset, then applyUpdates() sends it
// to the database. A failure in either stage is shown to the user, the unfinished change is
// dropped and false is returned, which makes ImportarArquivo stop.
bool TfrmImportaClientes::inserir(const TCliente &c)
{
    ClientDataSet *ds = partyLookups().cdsCliente;
    // A new row takes its key from the customers' generator, as every new customer does:
    // keys counted from the highest one could meet a key the generator hands out later.
    if (!ds->active())
        partyLookups().SelecionaClienteID(-1);
    // The dataset is shared, so a filter left on it by other code is switched off before the row
    // is added.
    ds->setFiltered(false);
    try {
        ds->append();
        auto valor = [ds](const char *campo, const QVariant &v) {
            ds->fieldByName(QString::fromLatin1(campo))->setValue(v);
        };
        valor("ID_EMPRESA", c.pID_Empresa);
        valor("ID_CLIENTETIPO", c.pID_CLienteTipo);
        valor("ID_VENDEDOR", c.pID_Vendedor);
        // Texts are cut to a fixed length before they are assigned: a name of 60 characters keeps
        // its first 50. A new text field needs its own limit here.
        valor("NOME", c.pNome.left(50));
        valor("RAZAO", c.pRazao.left(50));
        valor("ENDERECO", c.pEndereco.left(50));
        valor("ENDERECONUM", c.pEnderecoNum.left(10));
        valor("COMPLEMENTO", c.pComplemento.left(30));
        valor("BAIRRO", c.pBairro.left(30));
        // The main, billing and commercial addresses all start with the same municipality.
        valor("ID_MUNICIPIO", c.pID_Municipio);
        valor("ID_MUNICIPIO_COBR", c.pID_Municipio);
        valor("ID_MUNICIPIO_COMERC", c.pID_Municipio);
        valor("CEP", c.pCEP.left(10));
        valor("UF", c.pUF.left(2));
        valor("DTNASCIMENTO", c.pDTNascto.date());
        valor("FONE1", c.pFONE.left(18));
        valor("CELULAR1", QString());
        valor("EMAIL1", QString());
        valor("RG", QString());
        valor("PF_PJ", c.pPF_J);
        valor("CPF", c.pCPF.isEmpty() ? QVariant() : QVariant(c.pCPF));
        valor("CNPJ", c.pCNPJ.isEmpty() ? QVariant() : QVariant(c.pCNPJ));
        valor("IE", c.pIE.left(14));
        for (const char *zero : {"ID_GRAU_ESCOLAR", "ID_FORMACAO", "ID_OCUPACAO", "ID_DESCONTO_VIP"})
            valor(zero, 0);
        valor("ID_PAIS", 1);
        valor("ATIVO", QStringLiteral("S"));
        ds->post();
    } catch (const Error &e) {
        // A failed append or post can leave the row in edit; cancelling returns the shared dataset
        // to browsing for its next user.
        if (ds->state() != DataSetState::Browse)
            ds->cancel();
        Messages::error(QStringLiteral("Ocorreu um erro ao importar o cliente! Erro: ") + e.message());
        return false;
    }
    // One write per customer; the database's refusal is told with its reason.
    QString motivo;
    // The dataset outlives this call and may carry a handler of its own, so that one is kept and
    // put back afterwards.
    const auto anterior = ds->onReconcileError;
    ds->onReconcileError = [&motivo](ClientDataSet &, const DatabaseError &e, UpdateKind, ReconcileAction &acao) {
        motivo = e.message();
        acao = ReconcileAction::Cancel;
    };
    int recusados = 0;
    try {
        // Zero tolerates no error. The result is the number of refused rows, and the handler above
        // has stored the reason by then.
        recusados = ds->applyUpdates(0);
    } catch (const Error &e) {
        motivo = e.message();
        // An exception is counted as one refusal, so both kinds of failure go through the same
        // clean-up below.
        recusados = 1;
    }
    // Must come before either return: the temporary handler refers to the local motivo, which is
    // gone once this method ends.
    ds->onReconcileError = anterior;
    if (recusados > 0) {
        // Drops the refused row from the pending changes; otherwise the next applyUpdates() on
        // this dataset would send it again.
        ds->cancelUpdates();
        Messages::error(QStringLiteral("Ocorreu um erro ao importar o cliente! Erro: ") + motivo);
        return false;
    }
    return true;
}

bool TfrmImportaClientes::ImportarArquivo(const QString &arquivo)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly)) {
        Messages::error(QStringLiteral("Não foi possível abrir o arquivo %1: %2").arg(arquivo, f.errorString()));
        return false;
    }
    const QStringList linhas = Cp1252::decode(f.readAll()).split(QLatin1Char('\n'));
    f.close();
    // Splitting at '\n' leaves the '\r' of a Windows line end on each line; this takes it off.
    auto limpa = [](QString l) {
        if (l.endsWith(QLatin1Char('\r')))
            l.chop(1);
        return l;
    };
    if (linhas.isEmpty() || !limpa(linhas.first()).trimmed().startsWith(QLatin1String("CLIENTE|"))) {
        Messages::warning(QStringLiteral("Arquivo inválido!"));
        return false;
    }
    TfrmMensagem progresso(this);
    progresso.lblMensagem->setText(QStringLiteral("Aguarde... iniciando processo de leitura do arquivo."));
    progresso.sLabelVias->setText(QStringLiteral("executando..."));
    progresso.show();
    progresso.repaint();
    EventWait::processEventsFor(EventWait::showPauseMs);

    bool leu = false;
    // Worked out once before the loop, since it depends on the settings and the company and not on
    // the customer.
    const int substituto = municipioSubstituto();
    // A company's customers are looked up once per document.
    partyLookups().SelecionaClienteID(-1);
    for (int i = 1; i < linhas.size(); ++i) {
        const QString linha = limpa(linhas[i]);
        if (!linha.startsWith(QLatin1String("E|")))
            continue;
        // Set before the duplicate check, so a file whose customers are all registered already
        // still counts as a successful import.
        leu = true;
        TCliente c = LerLinha(linha);
        progresso.lblMensagem->setText(QStringLiteral("Aguarde... Inserindo o cliente:") + c.pNome);
        // The loop does not return to the event loop between customers, so the label has to be
        // drawn at once.
        progresso.repaint();
        // LerLinha has already formatted the document, so the search uses the same punctuated form
        // that inserir stores.
        const bool existe = c.pPF_J == QLatin1String("F") ? partyLookups().SelecionaClienteCPF(c.pCPF)
                                                          : partyLookups().SelecionaClienteCNPJ(c.pCNPJ);
        if (existe)
            continue;
        // The name within the customer's state: many names repeat across the country.
        c.pID_Municipio = c.sMunicipio.isEmpty()
                              ? 0
                              : DMClient->SelecionaMunicipioLocal(c.sMunicipio, c.pUF.left(2));
        // Zero stands both for a line without a municipality name and for a name the lookup did
        // not find.
        if (c.pID_Municipio == 0)
            c.pID_Municipio = substituto;
        // Customers inserted earlier in the run stay. Running the file again skips those whose
        // document is found and goes on with the rest.
        if (!inserir(c))
            return false;
    }
    return leu;
}
