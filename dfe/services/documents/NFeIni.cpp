#include "dfe/services/documents/NFeIni.h"

#include "dfe/model/FiscalRoutines.h"
#include "dfe/model/NFe.h"
#include "dfe/services/documents/NFeIniTabelas.h"
#include "dfe/services/messages/MessageSupport.h"
#include "dfe/services/nfe/TucaNFe.h"
#include "platform/Format.h"
#include "platform/os/IniFile.h"

void LerNFeIni(TNFe &NFe, const QString &AIniString, const PadroesNFeIni &Padroes)
{
    const IniFile ini = IniFile::fromText(MessageSupport::textoIni(AIniString));
    NFeIni::lerCabecalho(ini, NFe, Padroes);
    NFeIni::lerItens(ini, NFe);
    NFeIni::lerRodape(ini, NFe);
}

QString GerarNFeIni(const TNFe &NFe)
{
    if (!ValidarChaveAcesso(Format::onlyDigits(NFe.infNFe.ID)))
        throw ETucaNFeException(
            QStringLiteral("NFe Inconsistente para gerar INI. Chave Inválida."));
    // The tables bind their rows to the fields of a document they may change when reading;
    // writing only reads through them.
    TNFe &nfe = const_cast<TNFe &>(NFe);
    IniFile ini = IniFile::fromText(QString());
    NFeIni::escreverCabecalho(ini, nfe);
    NFeIni::escreverItens(ini, nfe);
    NFeIni::escreverRodape(ini, nfe);
    // No empty line between the sections.
    QString texto = ini.text();
    texto.replace(QStringLiteral("\r\n\r\n"), QStringLiteral("\r\n"));
    return texto;
}
