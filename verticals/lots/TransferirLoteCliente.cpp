/*
 * Builds the transfer dialog, lets the user pick the receiving customer and writes the change of
 * owner. FormShow turns the opener's IDs into labels, bbLocalizaClienteClick puts the picked
 * customer's code into edtCodigoCliente, and bbGravarClick reads that text back, so the field is
 * the link between picking and saving. Saving checks the code, asks for confirmation and runs
 * three statements in one transaction. bConfirmar is set after the commit, and the opener reads it
 * once the dialog has closed.
 */
#include "verticals/lots/TransferirLoteCliente.h"

#include "screens/ConsultaCliente.h"
#include "core/ScreenRegistry.h"
#include "verticals/lots/LoteContrato.h"
#include "platform/Exceptions.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/SqlConnection.h"
#include "platform/ui/DecimalEdit.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/Messages.h"
#include "platform/ui/NamedWidgets.h"
#include "data/ClientSession.h"
#include "data/ServerConnections.h"
#include "data/BusinessClock.h"
#include "core/PartyLookups.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

using NamedWidgets::nomeado;

namespace {

// Makes the dialog known to the screen registry while the program loads; the constant's value
// isn't used.
const bool registeredTfTransferirLoteCliente = ScreenRegistry::add<TfTransferirLoteCliente>();

} // namespace

// Builds the two groups inside one container, which then goes into the layout the base form has
// already made. No customer or lot data is read here, because the opener fills the public members
// after construction.
TfTransferirLoteCliente::TfTransferirLoteCliente(QWidget *owner) : TfFormBaseLancamentos(owner)
{
    setObjectName(QStringLiteral("fTransferirLoteCliente"));
    setWindowTitle(QStringLiteral("Transferir Lote entre Clientes"));

    auto *corpo = new QWidget(this);
    auto *layout = new QVBoxLayout(corpo);
    layout->setContentsMargins(0, 0, 0, 0);

    auto *lote = new QGroupBox(QStringLiteral("Lote"), corpo);
    // The four label pointers have no value before this call, which sets them and returns the
    // group's grid. The balance then goes into row 3 of that grid.
    QGridLayout *gl = LoteContrato::montar(lote, lblCliente, lblEmpreendimento, lblQuadra, lblLote);
    edtSaldo = nomeado(new DecimalEdit(lote, 2), "edtSaldo");
    edtSaldo->setReadOnly(true);
    edtSaldo->setAlignment(Qt::AlignRight);
    edtSaldo->setMaximumWidth(150);
    gl->addWidget(new QLabel(QStringLiteral("Saldo Lote:"), lote), 3, 0);
    gl->addWidget(edtSaldo, 3, 1);
    layout->addWidget(lote);

    auto *destino = new QGroupBox(QStringLiteral("Cliente para qual o Lote irá ser transferido."),
                                  corpo);
    auto *gd = new QGridLayout(destino);
    // "*" stands for no customer chosen yet, and bbGravarClick tests for it. The field is
    // read-only, so a code gets in through the search button and not by typing.
    edtCodigoCliente = nomeado(new QLineEdit(QStringLiteral("*"), destino), "edtCodigoCliente");
    edtCodigoCliente->setReadOnly(true);
    edtCodigoCliente->setMaximumWidth(90);
    bbLocalizaCliente = nomeado(new QPushButton(QStringLiteral("..."), destino),
                                "bbLocalizaCliente");
    // Keeps Enter in the dialog from pressing this button, since a push button in a QDialog is
    // auto-default otherwise.
    bbLocalizaCliente->setAutoDefault(false);
    bbLocalizaCliente->setMaximumWidth(34);
    LClienteDescricao = nomeado(new QLabel(destino), "LClienteDescricao");
    MemoObs = nomeado(new QPlainTextEdit(destino), "MemoObs");
    MemoObs->setMaximumHeight(90);
    gd->addWidget(new QLabel(QStringLiteral("Código do Cliente"), destino), 0, 0);
    gd->addWidget(edtCodigoCliente, 0, 1);
    gd->addWidget(bbLocalizaCliente, 0, 2);
    gd->addWidget(LClienteDescricao, 0, 3);
    gd->addWidget(new QLabel(QStringLiteral("Observação"), destino), 1, 0, Qt::AlignTop);
    gd->addWidget(MemoObs, 1, 1, 1, 3);
    gd->setColumnStretch(3, 1);
    layout->addWidget(destino);
    auto *nota = new QLabel(QStringLiteral("\"Este processo ira transferir as parcelas em aberto "
                                           "para o novo Cliente selecionado.\""),
                            corpo);
    nota->setWordWrap(true);
    layout->addWidget(nota);

    bbGravar->setText(QStringLiteral("Processar"));
    // The cast is unchecked and relies on the base form using a QVBoxLayout. Index 1 places the
    // container right after the base's first item.
    static_cast<QVBoxLayout *>(this->layout())->insertWidget(1, corpo);
    resize(600, 420);

    Handlers::connect(bbLocalizaCliente, &QPushButton::clicked, this,
                      [this] { bbLocalizaClienteClick(); });
}

// Needs the development, block and lot members already filled. The company comes from the session,
// not from the opener.
void TfTransferirLoteCliente::FormShow()
{
    LoteContrato::mostrar(lblEmpreendimento, lblQuadra, lblLote, iId_Empreendimento,
                          clientSession().idEmpresa_DM, sQuadra, sNumero_Lote);
}

// The search leaves the picked row in a dataset shared through partyLookups, so the code and name
// are copied out before it is closed. Cancelling returns at once and keeps an earlier choice.
void TfTransferirLoteCliente::bbLocalizaClienteClick()
{
    ClientDataSet *cli = partyLookups().cdsConsCliente;
    const bool confirmou = TfConsultaCliente::escolher(this);
    if (!confirmou)
        return;
    if (cli->active() && !cli->isEmpty()) {
        edtCodigoCliente->setText(cli->fieldByName(QStringLiteral("ID"))->asString());
        LClienteDescricao->setText(cli->fieldByName(QStringLiteral("NOME"))->asString());
    } else {
        LClienteDescricao->setText(QStringLiteral("Nenhum registro encontrado."));
    }
    cli->close();
}

// The checks have no return after abortSilently: they count on it leaving the method by itself,
// and if it ever returned, a refused transfer would go on to the updates.
void TfTransferirLoteCliente::bbGravarClick()
{
    const QString codigo = edtCodigoCliente->text().trimmed();
    // Has to come before the conversion below, because toInt turns "*" into 0, which would then
    // pass for a customer ID.
    if (codigo.isEmpty() || codigo == QLatin1String("*")) {
        Messages::warning(QStringLiteral("Atenção...\nO Cliente destino de ser informado."));
        abortSilently();
    }
    const int novo = codigo.toInt();
    if (novo == iId_Cliente) {
        Messages::warning(
            QStringLiteral("Atenção...\nNão é permitido transferir lote para o mesmo cliente."));
        abortSilently();
    }
    if (!Messages::confirm(QStringLiteral("Deseja realmente transferir o Lote entre os Clientes ?"))) {
        Messages::information(QStringLiteral("Operação abortada !!!"));
        abortSilently();
    }

    const int empresa = clientSession().idEmpresa_DM;
    // The contract's number: the development's ID followed by the lot's.
    const int contrato = (QString::number(iId_Empreendimento) + QString::number(iID)).toInt();
    SqlConnection &c = *serverConnections().Conexao;
    try {
        // The transaction lives inside the try block, so an Error from any statement skips the
        // commit and ends tx before the message box opens.
        SqlTransaction tx(c);
        // The former customer is part of the condition along with the lot's own keys, so the row
        // is touched only while the lot still belongs to him.
        c.execute(QStringLiteral(" update LT_LOTE  SET ID_CLIENTE = :pa0 , STATUS = 'T'  Where "
                                 "ID_EMPRESA = :pa1 and ID_CLIENTE = :pa2 and ID_EMPREENDIMENTO = "
                                 ":pa3 and LOTE_NUM = :pa4 and QUADRA = :pa5 and ID = :pa6"),
                  {novo, empresa, iId_Cliente, iId_Empreendimento, sNumero_Lote.toInt(), sQuadra,
                   iID});
        // NUM_NOTA is compared with the joined number: development 12 and lot 345 give 12345. Rows
        // with something paid, or of a type other than 'L', keep their customer.
        c.execute(QStringLiteral(" update LANCAMENTO_A_RECEBER  SET ID_CLIENTE = :pa0 Where "
                                 "ID_EMPRESA = :pa1 and ID_CLIENTE = :pa2 and NUM_NOTA = :pa3 and "
                                 "TOTAL_PAGO <= 0  and TIPO_LANCAMENTO= 'L' "),
                  {novo, empresa, iId_Cliente, contrato});
        // Both customers are stored, as the lot row now holds only the new one. The value is the
        // balance the opener supplied, and the time comes from the business clock.
        c.execute(QStringLiteral("INSERT INTO TRANSF_LOTE_CLIENTE (ID, ID_EMPRESA, "
                                 "ID_CLIENTE_ANTIGO, ID_CLIENTE_NOVO, ID_LOTE, ID_EMPREENDIMENTO, "
                                 "LOTE_NUM, VALOR_TRANSFERIDO, OBS, DATA_ALT) VALUES (:pa0, :pa1, "
                                 ":pa2, :pa3, :pa4, :pa5, :pa6, :pa7, :pa8, :pa9)"),
                  {serverConnections().GenID(QStringLiteral("TRANSF_LOTE_CLIENTE")), empresa,
                   iId_Cliente, novo, iID, iId_Empreendimento, sNumero_Lote.toInt(),
                   edtSaldo->value(), MemoObs->toPlainText(), businessClock().agora()});
        tx.commit();
    } catch (const Error &e) {
        Messages::error(QStringLiteral("Erro SQL \"Transferir Lote entre Clientes\":\n")
                        + e.message());
        abortSilently();
    }
    Messages::information(QStringLiteral("Operação de transferência efetuada com sucesso !!!"));
    // Set before accept, which ends the modal run; the opener looks at this flag as soon as exec
    // returns.
    bConfirmar = true;
    accept();
}
