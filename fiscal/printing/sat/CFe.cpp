/*
 * Resets, writes and reads the sale document, with FXMLOriginal as the shared state that links
 * these steps. GerarXML builds the text from the fields and keeps it, while SetXMLString fills the
 * fields from a text and keeps that text. The file methods go through the same two paths. Fields
 * changed after a text is kept show up in AsXMLString only once GerarXML runs again or the kept
 * text is emptied.
 */
#include "fiscal/printing/sat/CFe.h"

#include "dfe/model/FiscalRoutines.h"
#include "fiscal/printing/sat/CFeR.h"
#include "fiscal/printing/sat/CFeW.h"
#include "fiscal/printing/sat/SatXmlText.h"

namespace CFeSat {

namespace {

QDate dataOuZero(const QDateTime &v)
{
    return v.isValid() ? v.date() : fiscalZeroDate();
}

QTime horaOuZero(const QDateTime &v)
{
    return v.isValid() ? v.time() : QTime(0, 0);
}

} // namespace

QDateTime Tide::dEmi() const
{
    return FdhEmi.isValid() ? QDateTime(FdhEmi.date(), QTime(0, 0)) : QDateTime();
}

void Tide::SetdEmi(const QDateTime &value)
{
    // Rebuilds the pair from the new date and the old time, so 14:30 survives a date change; with
    // nothing set before, the time is 00:00.
    FdhEmi = QDateTime(dataOuZero(value), horaOuZero(FdhEmi));
}

QDateTime Tide::hEmi() const
{
    return FdhEmi.isValid() ? QDateTime(fiscalZeroDate(), FdhEmi.time()) : QDateTime();
}

void Tide::SethEmi(const QDateTime &value)
{
    FdhEmi = QDateTime(dataOuZero(FdhEmi), horaOuZero(value));
}

} // namespace CFeSat

namespace C = CFeSat;

TCFe::TCFe()
{
    Clear();
}

void TCFe::Clear()
{
    infCFe = C::TInfCFe();
    ide = C::Tide();
    Emit = C::TEmit();
    ClearSessao();
}

void TCFe::ClearSessao()
{
    FXMLOriginal.clear();
    NomeArquivo.clear();
    ide.cNF = 0;
    ide.nCFe = 0;
    ide.SetdhEmi(QDateTime());
    ide.cDV = 0;
    ide.assinaturaQRCODE.clear();
    Dest = C::TDest();
    Entrega = C::TEntrega();
    Det.Clear();
    Total = C::TTotal();
    Pagto.Clear();
    Pagto.vTroco = Currency();
    InfAdic.infCpl.clear();
    InfAdic.obsFisco.Clear();
    obsFisco.Clear();
    signature.Clear();
}

QByteArray TCFe::GerarXML(bool ApenasTagsAplicacao)
{
    TCFeW escritor(*this);
    escritor.Gerador.Opcoes.RetirarAcentos = RetirarAcentos;
    escritor.Gerador.Opcoes.RetirarEspacos = RetirarEspacos;
    escritor.Gerador.Opcoes.IdentarXML = IdentarXML;
    escritor.Gerador.Opcoes.TamanhoIdentacao = TamanhoIdentacao;
    escritor.Opcoes.AjustarTagNro = AjustarTagNro;
    escritor.GerarXml(ApenasTagsAplicacao);
    FXMLOriginal = SatXmlText::paraUtf8ComDeclaracao(escritor.Gerador.ArquivoFormatoXML);
    return FXMLOriginal;
}

QByteArray TCFe::AsXMLString()
{
    if (FXMLOriginal.isEmpty())
        return GerarXML(false);
    return FXMLOriginal;
}

void TCFe::SetXMLString(const QByteArray &AValue)
{
    TCFeR leitor(*this);
    leitor.Leitor.Arquivo = SatXmlText::textoParaLeitura(AValue);
    leitor.LerXml();
    // Keeps the caller's bytes rather than regenerated text, so what was received can be saved
    // unchanged.
    FXMLOriginal = AValue;
}

bool TCFe::LoadFromFile(const QString &AFileName)
{
    SetXMLString(SatXmlText::lerArquivoTexto(AFileName));
    NomeArquivo = AFileName;
    return true;
}

bool TCFe::SaveToFile(const QString &AFileName)
{
    // Writes whichever form is kept, so after GerarXML(true) the file holds the request.
    SatXmlText::gravarArquivo(AFileName, AsXMLString());
    NomeArquivo = AFileName;
    return true;
}
