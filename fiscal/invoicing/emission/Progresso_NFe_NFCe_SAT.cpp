// The emission window's SAT jobs: initialise the counter's SAT device, list its status,
// register a sale's CF-e, reprint and cancel one. Registration goes through the server data
// module's hand-over, which answers with the SAT return code, message, time stamp and key.

#include "fiscal/invoicing/emission/Progresso_NFe_NFCe.h"

#include "core/DeviceHooks.h"
#include "data/DMServer.h"
#include "data/StoredSecrets.h"
#include "core/Configuracao_NFe_NFCe.h"
#include "dfe/model/CodeTables.h"
#include "fiscal/printing/sat/ConexaoDataSnap.h"
#include "fiscal/printing/sat/TucaSAT.h"
#include "fiscal/printing/danfe/TucaNFeDANFeESCPOS.h"
#include "fiscal/printing/sat/TucaSATExtratoESCPOS.h"
#include "fiscal/printing/sat/TucaSATExtratoFortes.h"
#include "dfe/services/documents/NotasFiscais.h"
#include "platform/devices/TucaPosPrinter.h"
#include "platform/Exceptions.h"
#include "platform/Format.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/net/DAVeZivo.h"
#include "platform/os/IniFile.h"
#include "platform/os/ProgramFolder.h"
#include "platform/ui/BusyAnimation.h"
#include "platform/ui/Messages.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>

#include <cmath>

namespace {

// A column the query did not bring reads as 0.0 instead of failing, so a missing field and a
// stored zero look the same to EmitirCFeSAT.
double campoSAT(ClientDataSet *ds, const char *nome)
{
    Field *f = ds->findField(QString::fromLatin1(nome));
    return f ? f->asFloat() : 0.0;
}

// Same tolerance as campoSAT: an absent column gives empty text, which then goes into the CF-e
// field as it is.
QString textoSAT(ClientDataSet *ds, const char *nome)
{
    Field *f = ds->findField(QString::fromLatin1(nome));
    return f ? f->asString() : QString();
}

// Reads a setting typed with a decimal comma or point: "0,08" becomes "0.08" and gives 0.08. Each
// comma is turned into a point, so text with a thousands separator such as "1.234,5" becomes
// "1.234.5", which does not parse and gives 0, as empty text does.
double decimalSAT(const QString &texto)
{
    QString t = texto.trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    return t.toDouble();
}

// Gives the bare digits of a key, whether or not it carries the "CFe" prefix: "CFe3524..." becomes
// "3524...". The test looks for "CFe" anywhere but the cut takes the first three characters, so
// the prefix is expected at the start.
QString semPrefixoCFe(const QString &chave)
{
    return chave.contains(QLatin1String("CFe")) ? chave.mid(3) : chave;
}

// The payment row's id picks the SAT payment code; ids past the list are cash.
TpcnCodigoMP meioDePagamento(int id)
{
    // The position in this list is the id stored with the payment, so the order must not change:
    // id 0 is cash, 2 the credit card, 9 mpOutros. The bound in the return below has to grow with
    // the list. A row without an "id" column reads as 0 and so also counts as cash.
    static const TpcnCodigoMP meios[]
        = {mpDinheiro,        mpCheque,       mpCartaodeCredito, mpCartaodeDebito,  mpCreditoLoja,
           mpValeAlimentacao, mpValeRefeicao, mpValePresente,    mpValeCombustivel, mpOutros};
    return id >= 0 && id <= 9 ? meios[id] : mpDinheiro;
}

// The local settings' "Testar SAT" lists the device's status in this window.
const bool registeredSatTest = [] {
    DeviceHooks::testarSat = [](QWidget *owner) {
        // The window lives on the stack and exec() blocks until it closes, so it is gone when the
        // hook returns. The job and bSAT are set before exec() because the window runs its job on
        // its first activation.
        TfProgresso_NFe_NFCe janela(owner);
        janela.NFe_Executar = obConsultarStatus;
        janela.bSAT = true;
        janela.exec();
    };
    return true;
}();

} // namespace

// Builds the SAT component, the receipt printer and the three prints that depend on them, and
// links them by raw pointers that own nothing. The header declares the mail sender, the SAT
// component and the printer before the prints, so the members are destroyed in the reverse order
// and no print outlives what it points to. Only settings fixed by design belong here; those of the
// issuer are applied by ConfigurarSAT.
void TfProgresso_NFe_NFCe::criarSAT()
{
    m_sat = std::make_unique<TTucaSAT>();
    // Design settings: file prefixes, Ethernet by DHCP without security or proxy, no XML
    // signing library, the window's mail sender.
    m_sat->ConfigArquivos().PrefixoArqCFe = QStringLiteral("AD");
    m_sat->ConfigArquivos().PrefixoArqCFeCanc = QStringLiteral("ADC");
    m_sat->Rede().tipoInter = infETHE;
    m_sat->Rede().seg = segNONE;
    m_sat->Rede().tipoLan = lanDHCP;
    m_sat->Rede().proxy = 0;
    m_sat->Config().SetXmlSignLib(xsNone);
    // m_mail must already exist when this runs, since the pointer is taken once and is not
    // refreshed later.
    m_sat->MAIL = m_mail.get();
    // The device's secrets come from the issuer settings at the moment they are needed; the
    // activation code is stored sealed, and one that cannot be opened stops the operation
    // with the field to type again.
    m_sat->OnGetcodigoDeAtivacao = [](QString &chave) {
        chave = StoredSecrets::reveal(
            TConfiguracao_NFe_NFCe::GetInstance()->atual()->Codigo_Ativacao,
            StoredSecrets::Secret::SatCodigoAtivacao);
    };
    m_sat->OnGetsignAC = [](QString &chave) {
        chave = TConfiguracao_NFe_NFCe::GetInstance()->atual()->Assinatura_AC;
    };

    // The receipts as designed: quantities and unit values with two places, the app message
    // under the QR code; the thermal printer without bar-code texts, QR codes of type 2 with
    // module 4 and level 0, no feed between receipts and no cut.
    m_posPrinter = std::make_unique<TTucaPosPrinter>();
    m_posPrinter->ConfigBarras = TTucaPosConfigBarras{};
    m_posPrinter->ConfigQRCode = TTucaPosConfigQRCode{2, 4, 0};
    m_posPrinter->LinhasEntreCupons = 0;
    m_posPrinter->CortaPapel = false;
    m_extratoFortes = std::make_unique<TTucaSATExtratoFortes>();
    m_extratoEscPos = std::make_unique<TTucaSATExtratoESCPOS>();
    // The thermal CF-e receipt and the DANFCe below share this one printer object, so a model or
    // port set by configurarImpressoraTermica applies to both.
    m_extratoEscPos->SetPosPrinter(m_posPrinter.get());
    m_extratoEscPos->MargemSuperior = 0.8;
    m_extratoEscPos->MargemInferior = 0.8;
    m_extratoEscPos->MargemEsquerda = 0.6;
    m_extratoEscPos->MargemDireita = 0.51;
    // The casts give both receipts their common base type, which the braced list needs in order to
    // hold them together; the same masks and message then reach the report and the thermal layout.
    for (TTucaSATExtratoClass *extrato :
         {static_cast<TTucaSATExtratoClass *>(m_extratoFortes.get()),
          static_cast<TTucaSATExtratoClass *>(m_extratoEscPos.get())}) {
        extrato->CasasDecimais().Formato = tdetMascara;
        extrato->CasasDecimais().MaskqCom = QStringLiteral(",0.00");
        extrato->CasasDecimais().MaskvUnCom = QStringLiteral(",0.00");
        extrato->MsgAppQRCode = ExtratoSAT::MsgAppQRCodePadrao();
    }
    // The report receipt is the one linked to the component here. ConfigurarImpressoraSAT later
    // asks the component which receipt it holds before it touches the thermal printer.
    m_extratoFortes->SetTucaSAT(m_sat.get());

    m_danfce = std::make_unique<TTucaNFeDANFeESCPOS>();
    m_danfce->setObjectName(QStringLiteral("TucaNFeDANFeESCPOS1"));
    m_danfce->SetPosPrinter(m_posPrinter.get());
}

// Rebuilds the path of a saved CF-e from its key alone, without looking at the disk. A key
// starting "352408" gives "2408", then "202408", and so the file <sales
// folder>/202408/AD<digits>.xml. It reads the sales folder from the component, so ConfigurarSAT
// must have run first.
QString TfProgresso_NFe_NFCe::CaminhoCFeSAT(const QString &chave) const
{
    const QString digitos = semPrefixoCFe(chave.trimmed());
    // The month of the key, where the device's month folder put it; a key too short to
    // carry one falls back to the current month.
    QString anoMes = QDate::currentDate().toString(QStringLiteral("yyyyMM"));
    if (digitos.size() >= 6) {
        const QString aamm = digitos.mid(2, 4);
        bool ok = false;
        const int mes = aamm.right(2).toInt(&ok);
        // The month range guards against text that is no key: "2413" would name a month 13, so the
        // current month stays. The century is fixed as "20".
        if (ok && mes >= 1 && mes <= 12)
            anoMes = QStringLiteral("20") + aamm;
    }
    return m_sat->ConfigArquivos().PastaCFeVenda() + QLatin1Char('/') + anoMes
        + QStringLiteral("/AD") + digitos + QStringLiteral(".xml");
}

// Copies the issuer's current settings into the component. It can be run again at will, and the
// jobs call it at their start (TestarSAT does so for them), so a changed setting takes effect at
// the next job. It does not initialise the device.
void TfProgresso_NFe_NFCe::ConfigurarSAT()
{
    const auto r = TConfiguracao_NFe_NFCe::GetInstance()->atual();
    TTucaSAT &sat = *m_sat;
    sat.SetModelo(satDinamico_stdcall);
    // Beside the program, as its other files, not wherever the program was started from.
    sat.ArqLOG = ProgramFolder::path() + QStringLiteral("TucaSat.log");
    sat.SetNomeDLL(IniFile::read(ProgramFolder::path() + QStringLiteral("ConfigCaminhos.ini"),
                                 QStringLiteral("SAT"), QStringLiteral("CAMINHO_DLL")));
    sat.Config().ide_numeroCaixa = r->Numero_Caixa;
    // Only the value 1 selects production; any other value, an unset one included, goes to the
    // test environment.
    sat.Config().ide_tpAmb = r->WebService_AMBIENTE == 1 ? taProducao : taHomologacao;
    sat.Config().ide_CNPJ = r->CNPJ_Software_House;
    sat.Config().emit_CNPJ = r->Emit_CNPJ;
    sat.Config().emit_IE = r->Emit_IE;
    sat.Config().emit_IM = r->Emit_IM;
    // Regimes "S" and "P" both count as Simples Nacional. EmitirCFeSAT repeats this same test to
    // choose the items' tax codes, so the two must be changed together.
    sat.Config().emit_cRegTrib
        = r->Emit_TipoRegime == QLatin1String("S") || r->Emit_TipoRegime == QLatin1String("P")
        ? RTSimplesNacional
        : RTRegimeNormal;
    sat.Config().emit_cRegTribISSQN = RTISSMicroempresaMunicipal;
    sat.Config().emit_indRatISSQN = irNao;
    sat.Config().PaginaDeCodigo = 0;
    sat.Config().SetEhUTF8(false);
    sat.Config().infCFe_versaoDadosEnt = decimalSAT(r->Versao_Dados);
    TTucaSATConfigArquivos &arq = sat.ConfigArquivos();
    arq.SalvarCFe = true;
    arq.SalvarCFeCanc = true;
    arq.SalvarEnvio = true;
    arq.SepararPorCNPJ = false;
    // CaminhoCFeSAT expects a month folder under the sales folder, and the "AD" prefix set in
    // criarSAT. Turning either off here would make reprinting and cancelling look for the files in
    // the wrong place.
    arq.SetSepararPorMes(true);
    arq.SetPastaCFeVenda(r->Caminho_Salvar_XML + QStringLiteral("/CFe"));
    arq.SetPastaCFeCancelamento(r->Caminho_Salvar_XML + QStringLiteral("/CFe_Cancel"));
    arq.SetPastaEnvio(r->Caminho_Salvar_XML + QStringLiteral("/Envio"));
}

// Configures the component, then flips its initialised state rather than setting it: the first
// call on a new component initialises the device, and a call on an initialised one would switch it
// off and return false. The other jobs therefore call it once in the life of their window.
bool TfProgresso_NFe_NFCe::TestarSAT()
{
    ConfigurarSAT();
    try {
        m_sat->SetInicializado(!m_sat->Inicializado());
    } catch (const ETucaSATErro &e) {
        // A SAT error is told in the memo and not passed on; the result is read back from the
        // component just below, so a failed initialisation returns false. Other exceptions still
        // leave the method.
        MemoInfo->appendPlainText(e.message());
    }
    const bool ok = m_sat->Inicializado();
    lblStatus->setText(ok ? QStringLiteral("Inicializado com sucesso!")
                          : QStringLiteral("NÃO Inicializado!"));
    lblStatus->show();
    return ok;
}

void TfProgresso_NFe_NFCe::ConsultarStatusSAT()
{
    TestarSAT();
    m_sat->ConsultarStatusOperacional();
    const TTucaSATStatus &s = m_sat->Status();
    // A date the device did not report is invalid and shows as an empty value after its label.
    auto dataHora = [](const QDateTime &d) {
        return d.isValid() ? Format::formatDateTime(QStringLiteral("dd/mm/yyyy hh:nn:ss"), d)
                           : QString();
    };
    auto data = [](const QDateTime &d) {
        return d.isValid() ? Format::formatDate(QStringLiteral("dd/mm/yyyy"), d.date()) : QString();
    };
    MemoInfo->show();
    MemoInfo->clear();
    const QStringList linhas{
        QStringLiteral("NSERIE.........: ") + s.NSERIE,
        QStringLiteral("LAN_MAC........: ") + s.LAN_MAC,
        QStringLiteral("STATUS_LAN.....: ") + TTucaSATStatus::StatusLanToStr(s.STATUS_LAN),
        QStringLiteral("NIVEL_BATERIA..: ") + TTucaSATStatus::NivelBateriaToStr(s.NIVEL_BATERIA),
        QStringLiteral("MT_TOTAL.......: ") + s.MT_TOTAL,
        QStringLiteral("MT_USADA.......: ") + s.MT_USADA,
        QStringLiteral("DH_ATUAL.......: ") + dataHora(s.DH_ATUAL),
        QStringLiteral("VER_SB.........: ") + s.VER_SB,
        QStringLiteral("VER_LAYOUT.....: ") + s.VER_LAYOUT,
        QStringLiteral("ULTIMO_CFe.....: ") + s.ULTIMO_CFe,
        QStringLiteral("LISTA_INICIAL..: ") + s.LISTA_INICIAL,
        QStringLiteral("LISTA_FINAL....: ") + s.LISTA_FINAL,
        QStringLiteral("DH_CFe.........: ") + dataHora(s.DH_CFe),
        QStringLiteral("DH_ULTIMA......: ") + dataHora(s.DH_ULTIMA),
        QStringLiteral("CERT_EMISSAO...: ") + data(s.CERT_EMISSAO),
        QStringLiteral("CERT_VENCIMENTO: ") + data(s.CERT_VENCIMENTO),
        QStringLiteral("ESTADO_OPERACAO: ")
            + TTucaSATStatus::EstadoOperacaoToStr(s.ESTADO_OPERACAO)};
    for (const QString &l : linhas)
        MemoInfo->appendPlainText(l);
}

// Runs a sale's registration from start to end: recipient and items are loaded and checked,
// EmitirCFeSAT builds and sends the CF-e, and WS_cStat decides between the failure path and
// printing. The last argument of passo is the step's state: 0 running, 1 done, 2 failed. The short
// pauses and processEvents calls let the window repaint, since all of this runs on the interface's
// thread.
void TfProgresso_NFe_NFCe::EnviarSAT()
{
    ImageNFe->hide();
    ImageNFe_Danfe->hide();
    ImageNFCe->show();
    imageNFCe_Danfe->show();
    JvGIFAnimatorProgresso->show();
    JvGIFAnimatorProgresso->start();
    MemoInfo->clear();
    MemoInfo->appendPlainText(QStringLiteral("\"Informções para Validação\""));
    passo(lbl_validar, QStringLiteral("Validando NF-e..."), img_validando, img_validado,
          img_validando_nao, 0);

    pausa(100);
    QCoreApplication::processEvents();
    PreencherDestinatario();
    pausa(100);
    QCoreApplication::processEvents();
    const bool abriu = SelecionarItens();
    pausa(100);
    ClientDataSet *itens = DMServer->sdsItem_Produto_NFe;
    // The order matters: the dataset is asked whether it is empty only once it is known to be
    // open.
    const bool comItens = abriu && itens->active() && !itens->isEmpty();
    if (comItens)
        passo(lbl_validar, QStringLiteral("Validando NF-e..."), img_validando, img_validado,
              img_validando_nao, 1);
    if (!comItens) {
        passo(lbl_validar, QStringLiteral("Problemas na validação dos \"Dados\"."), img_validando,
              img_validado, img_validando_nao, 2);
        MemoInfo->appendPlainText(QStringLiteral("Alerta : analisar os erros apontados acima. NFe:")
                                  + sNumNF);
        MemoInfo->appendPlainText(
            QStringLiteral("**** Dados do Emissor/Destinatário/Itens NF com problemas ***"));
        MemoInfo->show();
        JvGIFAnimatorProgresso->stop();
        // The steps below count on this call not returning; otherwise a CF-e without items would
        // be sent.
        abortSilently();
    }

    QCoreApplication::processEvents();
    passo(lbl_transmitir, QStringLiteral("Transmitindo NF-e..."), img_transmitindo, img_transmitido,
          img_transmitir_nao, 0);
    bProcesso_Geracao_OK = true;
    QCoreApplication::processEvents();
    // EmitirCFeSAT only appends items and payments, so the document is emptied first to keep those
    // of an earlier CF-e out of this one.
    m_sat->CFe().Clear();
    EmitirCFeSAT();

    // 6000 is the code taken as registered. A reply without a readable code leaves 0 in WS_cStat
    // and so takes the failure path.
    if (WS_cStat == 6000) {
        passo(lbl_transmitir, QStringLiteral("NF-e Transmitida."), img_transmitindo,
              img_transmitido, img_transmitir_nao, 1);
    } else {
        passo(lbl_transmitir, QStringLiteral("Problemas ao Transmitir."), img_transmitindo,
              img_transmitido, img_transmitir_nao, 2);
        const TTucaSATResposta &r = m_sat->Resposta();
        MemoInfo->appendPlainText(QStringLiteral("Alerta NFe:") + sNumNF + QStringLiteral(": "));
        MemoInfo->appendPlainText(r.mensagemRetorno() + QStringLiteral(" - ") + r.mensagemSEFAZ()
                                  + QStringLiteral(" - ") + r.RetornoStr());
        MemoInfo->appendPlainText(r.RetornoLst().join(QStringLiteral("\n")));
        MemoInfo->show();
        JvGIFAnimatorProgresso->stop();
        // Cleared before the job is abandoned, because the caller reads this field after the
        // window closes.
        bProcesso_Geracao_OK = false;
        abortSilently();
    }

    // The key came with the reply and lerRespostaServidor put it in EditChave. It is copied into
    // the CF-e before printing, as the receipt is printed from that object.
    m_sat->CFe().infCFe.ID = semPrefixoCFe(EditChave->text());
    ConfigurarImpressoraSAT();
    imprimirExtratoSAT();
    sChaveAcessoNFe = EditChave->text();
    lbl_RespostaSEFAZ->setText(QStringLiteral("NFe Status: ")
                               + m_sat->Resposta().mensagemRetorno());
    lbl_RespostaSEFAZ->show();
    lblStatus2->setText(m_sat->Resposta().mensagemRetorno());
    img_resposta_ok->show();

    sNomeCaminhoArquivoXML = CaminhoCFeSAT(EditChave->text());

    JvGIFAnimatorProgresso->stop();
    JvGIFAnimatorProgresso->hide();
    img_ok->show();
    lbl_ok->setText(QStringLiteral("NF-e gerada com sucesso!!!"));
    lbl_ok->show();
    bbDANFE->show();
    bProcesso_Geracao_OK = true;
    EditChave->show();
    EditChave->setReadOnly(true);
    lbl_ChaveAcesso->show();
    bbDANFE->setEnabled(true);
    bbEnviarEmail->setEnabled(true);
    bbCancelarNFe->setEnabled(false);
}

// Builds the CF-e from the settings, the recipient fields, the open item dataset and the
// instalments, then hands it to the server and leaves the answer in WS_cStat and the related
// fields. EnviarSAT must have loaded recipient and items beforehand. It does not judge the answer;
// a device that does not initialise ends the job here, before anything is built.
void TfProgresso_NFe_NFCe::EmitirCFeSAT()
{
    TCFe &cfe = m_sat->CFe();
    cfe.IdentarXML = true;
    cfe.TamanhoIdentacao = 3;
    // Cleared before the device test, so that an error TestarSAT writes is still there to read
    // when the test fails.
    MemoInfo->clear();

    if (!TestarSAT()) {
        Messages::bringApplicationToFront();
        img_Status_WS_OK->hide();
        img_Status_WS_Nao->show();
        lblStatus2->setText(QStringLiteral("Sem conexão com o SAT."));
        QCoreApplication::processEvents();
        pausa(1000);
        JvGIFAnimatorStatus->stop();
        JvGIFAnimatorStatus->hide();
        Messages::warning(
            QStringLiteral("Sem conexão com o SAT.\rNão é possível acessar o Web Service."));
        abortSilently();
    }

    const auto r = TConfiguracao_NFe_NFCe::GetInstance()->atual();
    // Comes after TestarSAT, which has applied the issuer's settings to the component, and before
    // the fields below are filled.
    m_sat->InicializaCFe(nullptr);
    cfe.ide.numeroCaixa = r->Numero_Caixa;
    cfe.ide.cUF = SiglaUFToCodigoUF(r->Emit_UF);
    // Text that is not a whole number gives 0 here.
    cfe.ide.cNF = sNumNF.trimmed().toInt();
    // The date is the one the caller passed in dtDataEntrada, while the hour is the clock's at
    // this moment.
    cfe.ide.SetdEmi(dtDataEntrada);
    cfe.ide.SethEmi(QDateTime::currentDateTime());
    cfe.Dest.CNPJCPF = Dest_CNPJCPF;
    cfe.Dest.xNome = Dest_xNome;
    cfe.Entrega.xLgr = Dest_EnderDest_xLgr;
    cfe.Entrega.nro = Dest_EnderDest_nro;
    cfe.Entrega.xCpl = Dest_EnderDest_xCpl;
    cfe.Entrega.xBairro = Dest_EnderDest_xBairro;
    cfe.Entrega.xMun = Dest_EnderDest_xMun;
    cfe.Entrega.UF = Dest_EnderDest_UF;

    const bool simples
        = r->Emit_TipoRegime == QLatin1String("S") || r->Emit_TipoRegime == QLatin1String("P");
    ClientDataSet *itens = DMServer->sdsItem_Produto_NFe;
    Currency total12741;
    for (itens->first(); !itens->eof(); itens->next()) {
        CFeSat::TDetCollectionItem &det = *cfe.Det.New();
        det.nItem = int(campoSAT(itens, "SEQUENCIA"));
        CFeSat::TProd &p = det.Prod;
        // The product id is padded to at least four digits: 57 becomes "0057", while 12345 stays
        // "12345".
        p.cProd
            = QStringLiteral("%1").arg(int(campoSAT(itens, "ID_PRODUTO")), 4, 10, QLatin1Char('0'));
        p.xProd = r->UsarDescr_Longa_Cupom == QLatin1String("S") ? textoSAT(itens, "DESCRICAOLONGA")
                                                                 : textoSAT(itens, "DESCRICAOECF");
        p.NCM = textoSAT(itens, "NCM_DIRETO_ITEM");
        // All items carry the document's own CFOP, not one of the item.
        p.CFOP = sCFOP;
        const QString un = textoSAT(itens, "UN_MED_ABREVIATURA");
        // Units of up to two characters get an "x" added: "UN" becomes "UNx" and "LATA" stays. The
        // length is measured without surrounding spaces, but the text is used with them.
        p.uCom = un.trimmed().size() <= 2 ? un + QLatin1Char('x') : un;
        p.indRegra = irTruncamento;
        const double qtd = campoSAT(itens, "QUANTIDADE");
        const double unitario = campoSAT(itens, "VALOR_UNITARIO");
        p.qCom = Currency::fromDouble(qtd);
        p.vUnCom = unitario;
        p.vDesc = Currency::fromDouble(campoSAT(itens, "VALORDESCONTO"));
        p.vOutro = Currency();
        // A fixed 12% of quantity times unit price, before the item's discount: 3 at 10.00 gives
        // 3.60. The items' amounts are summed into vCFeLei12741 after the loop.
        det.Imposto.vItem12741 = Currency::fromDouble(0.12 * qtd * unitario);
        total12741 += det.Imposto.vItem12741;
        det.Imposto.ICMS.orig = oeNacional;
        // An item gets one code or the other: the CSOSN for Simples Nacional, without a rate, or
        // the CST with a fixed 18% for the normal regime.
        if (simples) {
            det.Imposto.ICMS.CSOSN = csosn102;
        } else {
            det.Imposto.ICMS.CST = cst00;
            det.Imposto.ICMS.pICMS = Currency::fromDouble(18.00);
        }
        det.Imposto.PIS.CST = pis49;
        det.Imposto.COFINS.CST = cof49;
        det.infAdProd.clear();
    }
    // Discounts are given per item through vDesc, so none is repeated on the subtotal.
    cfe.Total.DescAcrEntr.vDescSubtot = Currency();
    cfe.Total.vCFeLei12741 = total12741;
    for (cdsCobranca->first(); !cdsCobranca->eof(); cdsCobranca->next()) {
        CFeSat::TMPCollectionItem &mp = *cfe.Pagto.New();
        mp.cMP = meioDePagamento(int(campoSAT(cdsCobranca, "id")));
        mp.vMP = Currency::fromDouble(campoSAT(cdsCobranca, "Valor"));
    }
    cfe.InfAdic.infCpl = InfAdic_infCpl;
    // The instalments are used up here, before the server is called, whatever it answers. A second
    // emission needs them filled again, or the CF-e would have no payments.
    cdsCobranca->emptyDataSet();

    // The window shows the request with the application's signature and the buyer masked;
    // the hand-over gets it whole.
    const QString xml = QString::fromUtf8(cfe.GerarXML(true));
    MemoInfo->setPlainText(MascararSegredosSAT(xml));

    TConexaoDataSnap &servidor = DMServer->ConexaoDataSnap();
    servidor.Open();
    lerRespostaServidor(servidor.RegistrarVendaSAT(*m_sat, xml));
}

// Copies the server's reply into the result fields, for a sale and a cancellation alike. The code
// is expected as JSON text: "6000" gives 6000, while a missing value, a JSON number or other text
// gives 0, which both callers treat as failure.
void TfProgresso_NFe_NFCe::lerRespostaServidor(const QJsonObject &resposta)
{
    WS_cStat = resposta.value(QStringLiteral("WScStat")).toString().trimmed().toInt();
    sRespostaSEFAZ = resposta.value(QStringLiteral("sRespostaSEFAZ")).toString();
    sWS_Protocolo = resposta.value(QStringLiteral("sWSProtocolo")).toString();
    // A reply without a key leaves EditChave as it was, so the key shown before the call survives.
    if (resposta.contains(QStringLiteral("sChave")))
        EditChave->setText(resposta.value(QStringLiteral("sChave")).toString());
}

// The sale's receipt through the component's extrato. The sale is registered by then: a
// printer that fails is told in the memo and the job goes on to show the key.
void TfProgresso_NFe_NFCe::imprimirExtratoSAT()
{
    try {
        m_sat->ImprimirExtrato();
    } catch (const Error &e) {
        MemoInfo->appendPlainText(QStringLiteral("Extrato do CF-e ") + EditChave->text()
                                  + QStringLiteral(" não impresso: ") + e.message());
        MemoInfo->show();
    }
}

// Only the thermal receipt takes the workstation's printer; the report receipt keeps its
// design settings.
void TfProgresso_NFe_NFCe::ConfigurarImpressoraSAT()
{
    // Compares the component's current receipt with the window's thermal one by address; when the
    // report receipt is in use, the printer and the ini file are not touched.
    if (m_sat->Extrato() != m_extratoEscPos.get())
        return;
    configurarImpressoraTermica();
    m_extratoEscPos->ImprimeQRCode = true;
    m_extratoEscPos->ImprimeEmUmaLinha = true;
}

// The counter's receipt printer as ConfigCaminhos.ini names it: model 0 plain text, 1 and 2
// Bematech, 3 Daruma (any other keeps the model), and its port.
void TfProgresso_NFe_NFCe::configurarImpressoraTermica()
{
    // The printer is closed before its model and port change. The ini file is read again on each
    // call, so a new setting is picked up at the next print.
    m_posPrinter->Desativar();
    const QString ini = ProgramFolder::path() + QStringLiteral("ConfigCaminhos.ini");
    const QString modelo = IniFile::read(ini, QStringLiteral("ConfiguracaoImpressoras"),
                                         QStringLiteral("MODELO_ID"))
                               .trimmed();
    if (modelo == QLatin1String("0"))
        m_posPrinter->SetModelo(ppTexto);
    else if (modelo == QLatin1String("1") || modelo == QLatin1String("2"))
        m_posPrinter->SetModelo(ppEscBematech);
    else if (modelo == QLatin1String("3"))
        m_posPrinter->SetModelo(ppEscDaruma);
    m_posPrinter->Porta = IniFile::read(ini, QStringLiteral("ConfiguracaoImpressoras"),
                                        QStringLiteral("PORTA"))
                              .trimmed();
}

// An NFC-e has no report layout: its DANFCe goes to the counter's receipt printer. The
// component prints through the DANFCe for this one job and gets its report DANFE back.
void TfProgresso_NFe_NFCe::imprimirDANFCe()
{
    configurarImpressoraTermica();
    TTucaDFeDANFeReport *anterior = m_nfe->DANFE();
    m_danfce->SetTucaNFe(m_nfe.get());
    // Runs after a print that worked and after one that threw: it closes the printer, then links
    // the earlier DANFE to the component again. Without it on the exception path, a failed DANFCe
    // would leave later prints going to the receipt printer.
    auto restaurar = [&] {
        m_posPrinter->Desativar();
        if (anterior)
            anterior->SetTucaNFe(m_nfe.get());
    };
    try {
        m_nfe->NotasFiscais().Imprimir();
    } catch (...) {
        restaurar();
        throw;
    }
    restaurar();
}

// Prints again from the saved XML, without initialising the device or calling the server. Unlike
// the print after a sale, a printer failure here is passed on to the caller, since printing is the
// whole job.
void TfProgresso_NFe_NFCe::ReimprimirSAT()
{
    // Must come first, as CaminhoCFeSAT below builds the path from the sales folder set here.
    ConfigurarSAT();
    ConfigurarImpressoraSAT();
    const QString chave = EditChave->text();
    sNomeCaminhoArquivoXML = CaminhoCFeSAT(chave);
    if (!QFileInfo::exists(sNomeCaminhoArquivoXML))
        throw Error(QStringLiteral("Arquivo do CF-e não encontrado: ") + sNomeCaminhoArquivoXML);
    m_sat->CFe().LoadFromFile(sNomeCaminhoArquivoXML);
    m_sat->ImprimirExtrato();
}

// Cancels a registered CF-e in three stages: it loads the saved sale named by the key in
// EditChave, derives the cancellation document from it, and has the server register that. The
// sale's file must exist, because the cancellation is built from its contents; without it nothing
// is sent.
void TfProgresso_NFe_NFCe::CancelarSAT()
{
    ConfigurarSAT();
    TestarSAT();
    const QString chave = EditChave->text();
    sNomeCaminhoArquivoXML = CaminhoCFeSAT(chave);
    if (!QFileInfo::exists(sNomeCaminhoArquivoXML))
        throw Error(QStringLiteral("Arquivo do CF-e não encontrado: ") + sNomeCaminhoArquivoXML);
    m_sat->CFe().LoadFromFile(sNomeCaminhoArquivoXML);
    // Fills CFeCanc from the CF-e just loaded, so the load has to come before it and the XML after
    // it.
    m_sat->CFe2CFeCanc();

    MemoInfo->clear();
    const QString xml = QString::fromUtf8(m_sat->CFeCanc().GerarXML(true));
    MemoInfo->setPlainText(MascararSegredosSAT(xml));
    // Kept in a local because the server's reply may replace the text of EditChave with another
    // key, while the messages below still need this one.
    const QString chCanc = m_sat->CFeCanc().infCFe.chCanc;
    EditChave->setText(chCanc);

    TConexaoDataSnap &servidor = DMServer->ConexaoDataSnap();
    servidor.Open();
    lerRespostaServidor(servidor.RegistrarCancelamentoSAT(*m_sat, xml));

    // 7000 is the code taken as cancelled, as 6000 is for a sale.
    if (WS_cStat == 7000) {
        lbl_RespostaSEFAZ->hide();
        lbl_ok->setText(QStringLiteral("NFC-e cancelada com sucesso!"));
        lbl_ok->show();
        MemoInfo->clear();
        MemoInfo->show();
        // The label is hidden but keeps its text, which is why it can still be read here.
        MemoInfo->setPlainText(lbl_RespostaSEFAZ->text() + QStringLiteral("Chave de Cancelamento: ")
                               + chCanc);
        // The cancellation's own file, where the device's answer was saved.
        const QString digitos = semPrefixoCFe(EditChave->text());
        const QString salvo
            = m_sat->CalcCFeCancNomeArq(m_sat->ConfigArquivos().PastaCFeCancelamento());
        // When no file has the calculated cancellation name, the result is the sales-folder path
        // built from the key now in EditChave.
        sNomeCaminhoArquivoXML = QFileInfo::exists(salvo) ? salvo : CaminhoCFeSAT(digitos);
        return;
    }
    lbl_RespostaSEFAZ->hide();
    // The hidden label only carries the masked request over to the memo below; the unmasked XML is
    // not put on either control.
    lbl_RespostaSEFAZ->setText(MascararSegredosSAT(xml));
    lbl_ok->setText(QStringLiteral("Problemas no cancelamento da NFC-e"));
    lbl_ok->show();
    MemoInfo->hide();
    MemoInfo->setPlainText(lbl_RespostaSEFAZ->text() + QStringLiteral("Chave de Cancelamento: ")
                           + chCanc);
    // Ends the job without a further message, as the label already tells of the failure.
    abortSilently();
}
