/*
 * Holds the lifecycle of a cancellation document: reset, generate, parse, load and save.
 * FXMLOriginal carries the last text generated or read, and AsXMLString generates the complete
 * form only when it is empty. TCFeCancW turns the fields into XML and TCFeCancR does the reverse.
 */
#include "fiscal/printing/sat/CFeCanc.h"

#include "dfe/model/FiscalRoutines.h"
#include "fiscal/printing/sat/CFeCancR.h"
#include "fiscal/printing/sat/CFeCancW.h"
#include "fiscal/printing/sat/SatXmlText.h"

namespace CFeCancSat {

QDateTime TDataHoraCFe::dEmi() const
{
    return FdhEmi.isValid() ? QDateTime(FdhEmi.date(), QTime(0, 0)) : QDateTime();
}

// A null value stores the zero date instead of making the pair null; the time already held is kept
// either way.
void TDataHoraCFe::SetdEmi(const QDateTime &value)
{
    FdhEmi = QDateTime(value.isValid() ? value.date() : fiscalZeroDate(),
                       FdhEmi.isValid() ? FdhEmi.time() : QTime(0, 0));
}

QDateTime TDataHoraCFe::hEmi() const
{
    return FdhEmi.isValid() ? QDateTime(fiscalZeroDate(), FdhEmi.time()) : QDateTime();
}

void TDataHoraCFe::SethEmi(const QDateTime &value)
{
    FdhEmi = QDateTime(FdhEmi.isValid() ? FdhEmi.date() : fiscalZeroDate(),
                       value.isValid() ? value.time() : QTime(0, 0));
}

} // namespace CFeCancSat

namespace K = CFeCancSat;

TCFeCanc::TCFeCanc()
{
    Clear();
}

void TCFeCanc::Clear()
{
    infCFe.versao = 0;
    infCFe.ID.clear();
    infCFe.chCanc.clear();
    ide = K::Tide();
    Emit = K::TEmit();
    ClearSessao();
}

// Leaves infCFe, the issuer and the fixed parts of ide as they are, so chCanc must be replaced for
// the next cancellation.
void TCFeCanc::ClearSessao()
{
    FXMLOriginal.clear();
    NomeArquivo.clear();
    ide.cNF = 0;
    ide.nCFe = 0;
    ide.SetdhEmi(QDateTime());
    ide.cDV = 0;
    ide.assinaturaQRCODE.clear();
    Dest = K::TDest();
    Total = K::TTotal();
    InfAdic.obsFisco.Clear();
    signature.Clear();
}

QByteArray TCFeCanc::GerarXML(bool ApenasTagsAplicacao)
{
    TCFeCancW escritor(*this);
    escritor.Gerador.Opcoes.RetirarAcentos = RetirarAcentos;
    escritor.Gerador.Opcoes.RetirarEspacos = RetirarEspacos;
    escritor.Gerador.Opcoes.IdentarXML = IdentarXML;
    escritor.Gerador.Opcoes.TamanhoIdentacao = TamanhoIdentacao;
    escritor.GerarXml(ApenasTagsAplicacao);
    FXMLOriginal = SatXmlText::paraUtf8ComDeclaracao(escritor.Gerador.ArquivoFormatoXML);
    return FXMLOriginal;
}

QByteArray TCFeCanc::AsXMLString()
{
    if (FXMLOriginal.isEmpty())
        return GerarXML(false);
    return FXMLOriginal;
}

void TCFeCanc::SetXMLString(const QByteArray &AValue)
{
    TCFeCancR leitor(*this);
    leitor.Leitor.Arquivo = SatXmlText::textoParaLeitura(AValue);
    leitor.LerXml();
    // Must follow LerXml, which calls Clear and would empty the text kept here.
    FXMLOriginal = AValue;
}

bool TCFeCanc::LoadFromFile(const QString &AFileName)
{
    SetXMLString(SatXmlText::lerArquivoTexto(AFileName));
    // Set after the read for the same reason: the Clear inside it empties NomeArquivo.
    NomeArquivo = AFileName;
    return true;
}

bool TCFeCanc::SaveToFile(const QString &AFileName)
{
    SatXmlText::gravarArquivo(AFileName, AsXMLString());
    NomeArquivo = AFileName;
    return true;
}
