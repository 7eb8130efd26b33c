/*
 * Gives the boleto component one face for many banks: TTucaBanco holds the layout object of the
 * chosen bank and hands it the calls for codes, barcodes, remittance records and return files.
 * setTipoCobranca() swaps that object through the kLayouts table, indexed by the enumeration
 * value. The state kept on this side is the chosen type and the payment place text, which is
 * filled from the layout when empty. Choose the bank before calling the rest, as the answers come
 * from whichever layout is in place.
 */
#include "collection/Banco.h"

#include "collection/banks/BancoAmazonia.h"
#include "collection/banks/BancoBanese.h"
#include "collection/banks/BancoBanestes.h"
#include "collection/banks/BancoBic.h"
#include "collection/banks/BancoBradesco.h"
#include "collection/banks/BancoBradescoSICOOB.h"
#include "collection/banks/BancoBrasil.h"
#include "collection/banks/BancoBrasilSICOOB.h"
#include "collection/banks/BancoBRB.h"
#include "collection/banks/BancoCecred.h"
#include "collection/banks/BancoCitiBank.h"
#include "collection/banks/BancoCredisis.h"
#include "collection/banks/BancoCresol.h"
#include "collection/banks/BancoHSBC.h"
#include "collection/banks/BancoItau.h"
#include "collection/banks/BancoMercantil.h"
#include "collection/banks/BancoNordeste.h"
#include "collection/banks/BancoSafra.h"
#include "collection/banks/BancoSafraBradesco.h"
#include "collection/banks/BancoSantander.h"
#include "collection/banks/BancoSicredi.h"
#include "collection/banks/BancoUnicredES.h"
#include "collection/banks/BancoUnicredRS.h"
#include "collection/banks/Bancoob.h"
#include "collection/banks/Banrisul.h"
#include "collection/banks/CaixaEconomica.h"
#include "collection/banks/CaixaEconomicaSICOB.h"
#include "collection/banks/Uniprime.h"
#include "platform/Exceptions.h"

#include <array>

namespace {

using Factory = std::unique_ptr<TTucaBancoClass> (*)(TTucaBanco *);

// Gives the layout constructors one function signature, so that their addresses can sit in a
// table. The layout receives the TTucaBanco that owns it.
template <class Layout>
std::unique_ptr<TTucaBancoClass> make(TTucaBanco *owner)
{
    return std::make_unique<Layout>(owner);
}

// One layout class per TTucaTipoCobranca value, in the enumeration's order.
constexpr std::array<Factory, kTipoCobrancaCount> kLayouts = {
    make<TTucaBancoClass>,          // cobNenhum
    make<TTucaBancoBrasil>,         // cobBancoDoBrasil
    make<TTucaBancoSantander>,      // cobSantander
    make<TTucaCaixaEconomica>,      // cobCaixaEconomica
    make<TTucaCaixaEconomicaSICOB>, // cobCaixaSicob
    make<TTucaBancoBradesco>,       // cobBradesco
    make<TTucaBancoItau>,           // cobItau
    make<TTucaBancoMercantil>,      // cobBancoMercantil
    make<TTucaBancoSicredi>,        // cobSicred
    make<TTucaBancoob>,             // cobBancoob
    make<TTucaBanrisul>,            // cobBanrisul
    make<TTucaBancoBanestes>,       // cobBanestes
    make<TTucaBancoHSBC>,           // cobHSBC
    make<TTucaBancoNordeste>,       // cobBancoDoNordeste
    make<TTucaBancoBRB>,            // cobBRB
    make<TTucaBancoBic>,            // cobBicBanco
    make<TTucaBancoBradescoSICOOB>, // cobBradescoSICOOB
    make<TTucaBancoSafra>,          // cobBancoSafra
    make<TTucaBancoSafraBradesco>,  // cobSafraBradesco
    make<TTucaBancoCecred>,         // cobBancoCECRED
    make<TTucaBancoAmazonia>,       // cobBancoDaAmazonia
    make<TTucaBancoBrasilSICOOB>,   // cobBancoDoBrasilSICOOB
    make<TTucaUniprime>,            // cobUniprime
    make<TTucaBancoUnicredRS>,      // cobUnicredRS
    make<TTucaBancoBanese>,         // cobBanese
    make<TTucaBancoCredisis>,       // cobCrediSIS
    make<TTucaBancoUnicredES>,      // cobUnicredES
    make<TTucaBancoCresol>,         // cobBancoCresolSCRS
    make<TTucaBancoCitiBank>,       // cobCitiBank
};

} // namespace

// Starts with the base layout, the same class the table has for cobNenhum, so the forwarding
// methods have an object to call before a bank is chosen.
TTucaBanco::TTucaBanco(TTucaBoleto *owner) : m_boleto(owner)
{
    if (!owner)
        throw Error(QStringLiteral("Aowner deve ser do tipo TTucaBoleto"));
    m_layout = std::make_unique<TTucaBancoClass>(this);
}

// Destroying m_layout needs the complete layout class, which is known in this file.
TTucaBanco::~TTucaBanco() = default;

// Setting the current type again changes nothing: the layout object and the payment place text
// stay. A value outside the table throws before anything is touched, so the previous bank remains
// in use.
void TTucaBanco::setTipoCobranca(TTucaTipoCobranca value)
{
    if (value == m_tipoCobranca)
        return;
    // Checked as a number because an enumeration variable can hold a value cast from any integer,
    // and this one becomes an array index.
    const int i = int(value);
    if (i < 0 || i >= kTipoCobrancaCount)
        throw Error(QStringLiteral("Banco não definido ou não implementado no TucaBoleto!"));
    // The old bank's own text goes with it; a text the caller wrote stays.
    if (m_localPagamento == m_layout->LocalPagamento())
        m_localPagamento.clear();
    // The comparison above asks the old layout for its text, so it has to come before this line.
    // From here until the next assignment m_layout is null; a layout's constructor must therefore
    // not call back into the owner methods that forward to it.
    m_layout.reset();
    // The position in kLayouts alone decides the class. When the enumeration and its count grow,
    // add the entry at the same position: std::array fills missing ones at the end with null
    // pointers, and calling one here would crash.
    m_layout = kLayouts[size_t(i)](this);
    m_tipoCobranca = value;
}

// Stores the layout's text on the first read, so reading changes the object. That copy is how
// setTipoCobranca() tells a default from a caller's text: read under bank A, it equals A's text
// and is cleared on the change to bank B, and the next read takes B's.
QString TTucaBanco::LocalPagamento()
{
    if (m_localPagamento.isEmpty())
        m_localPagamento = m_layout->LocalPagamento();
    return m_localPagamento;
}

// Cuts white space at the end and keeps it at the start. A text of blanks alone becomes empty,
// which makes the next read return to the bank's own text.
void TTucaBanco::setLocalPagamento(const QString &value)
{
    QString v = value;
    while (!v.isEmpty() && v.back().isSpace())
        v.chop(1);
    m_localPagamento = v;
}

QString TTucaBanco::TipoOcorrenciaToDescricao(TTucaTipoOcorrencia tipo)
{
    return m_layout->TipoOcorrenciaToDescricao(tipo);
}

// The number has a meaning only within a bank's layout, so the same code can give another type
// after a change of bank. The type found here is what the description and rejection methods take.
TTucaTipoOcorrencia TTucaBanco::CodOcorrenciaToTipo(int codOcorrencia)
{
    return m_layout->CodOcorrenciaToTipo(codOcorrencia);
}

QString TTucaBanco::TipoOCorrenciaToCod(TTucaTipoOcorrencia tipo)
{
    return m_layout->TipoOCorrenciaToCod(tipo);
}

// Takes the occurrence type along with the reason, so a layout can read the same reason number
// differently under different occurrences.
QString TTucaBanco::CodMotivoRejeicaoToDescricao(TTucaTipoOcorrencia tipo, int codMotivo)
{
    return m_layout->CodMotivoRejeicaoToDescricao(tipo, codMotivo);
}

// Remittance codes go through their own pair of methods, apart from the return file codes above;
// don't mix a code from one direction with the lookup of the other.
TTucaTipoOcorrencia TTucaBanco::CodOcorrenciaToTipoRemessa(int codOcorrencia)
{
    return m_layout->CodOcorrenciaToTipoRemessa(codOcorrencia);
}

QString TTucaBanco::TipoOcorrenciaToCodRemessa(TTucaTipoOcorrencia tipo)
{
    return m_layout->TipoOcorrenciaToCodRemessa(tipo);
}

QString TTucaBanco::CalcularDigitoVerificador(const TTucaTitulo &titulo)
{
    return m_layout->CalcularDigitoVerificador(titulo);
}

// Takes the wallet, number and agreement as plain texts, so the length can be asked before a title
// exists.
int TTucaBanco::CalcularTamMaximoNossoNumero(const QString &carteira, const QString &nossoNumero,
                                             const QString &convenio)
{
    return m_layout->CalcularTamMaximoNossoNumero(carteira, nossoNumero, convenio);
}

QString TTucaBanco::MontarCampoCarteira(const TTucaTitulo &titulo)
{
    return m_layout->MontarCampoCarteira(titulo);
}

QString TTucaBanco::MontarCampoCodigoCedente(const TTucaTitulo &titulo)
{
    return m_layout->MontarCampoCodigoCedente(titulo);
}

QString TTucaBanco::MontarCampoNossoNumero(const TTucaTitulo &titulo)
{
    return m_layout->MontarCampoNossoNumero(titulo);
}

QString TTucaBanco::MontarCodigoBarras(const TTucaTitulo &titulo)
{
    return m_layout->MontarCodigoBarras(titulo);
}

// Works from a barcode already built, normally the result of MontarCodigoBarras() for the same
// title; the two must belong together.
QString TTucaBanco::MontarLinhaDigitavel(const QString &codigoBarras, const TTucaTitulo &titulo)
{
    return m_layout->MontarLinhaDigitavel(codigoBarras, titulo);
}

// The 400 methods return nothing and hand the layout the caller's own list, so their output comes
// back through aRemessa. Pass the same list to header, transactions and trailer, in that order.
void TTucaBanco::GerarRegistroHeader400(int numeroRemessa, QStringList &aRemessa)
{
    m_layout->GerarRegistroHeader400(numeroRemessa, aRemessa);
}

// Unlike the 400 methods, the 240 ones return their text, and adding it to the file is left to the
// caller.
QString TTucaBanco::GerarRegistroHeader240(int numeroRemessa)
{
    return m_layout->GerarRegistroHeader240(numeroRemessa);
}

void TTucaBanco::GerarRegistroTransacao400(const TTucaTitulo &titulo, QStringList &aRemessa)
{
    m_layout->GerarRegistroTransacao400(titulo, aRemessa);
}

QString TTucaBanco::GerarRegistroTransacao240(const TTucaTitulo &titulo)
{
    return m_layout->GerarRegistroTransacao240(titulo);
}

void TTucaBanco::GerarRegistroTrailler400(QStringList &aRemessa)
{
    m_layout->GerarRegistroTrailler400(aRemessa);
}

// Receives the lines as a constant list, so the layout can look at what was generated but not
// change it; call it after the header and transactions are in.
QString TTucaBanco::GerarRegistroTrailler240(const QStringList &aRemessa)
{
    return m_layout->GerarRegistroTrailler240(aRemessa);
}

// beginReturnReading() runs before each file, in both formats. Read through these two methods
// rather than through the layout itself, which would skip that step.
void TTucaBanco::LerRetorno400(const Cnab::ReturnFile &aRetorno)
{
    m_layout->beginReturnReading();
    m_layout->LerRetorno400(aRetorno);
}

void TTucaBanco::LerRetorno240(const Cnab::ReturnFile &aRetorno)
{
    m_layout->beginReturnReading();
    m_layout->LerRetorno240(aRetorno);
}

QString TTucaBanco::CalcularNomeArquivoRemessa()
{
    return m_layout->CalcularNomeArquivoRemessa();
}

// The branch, account and CNPJ/CPF go to the layout as received, with no trimming or padding here,
// and its verdict is returned unchanged.
bool TTucaBanco::ValidarDadosRetorno(const QString &aAgencia, const QString &aContaCedente,
                                     const QString &aCNPJCPF, bool aValidaCodCedente)
{
    return m_layout->ValidarDadosRetorno(aAgencia, aContaCedente, aCNPJCPF, aValidaCodCedente);
}
