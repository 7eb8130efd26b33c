/*
 * Holds a certificate's description, a list of certificates and a flag that records a load, and
 * answers the Cert getters from the description. Each getter first passes through
 * CarregarDadosSeNecessario, so the first question may trigger the load. Loading and unloading are
 * virtual, so a derived provider's versions serve these same getters.
 */
#include "dfe/services/security/DFeSSLCryptClass.h"

#include "dfe/services/TucaDFeException.h"
#include "dfe/services/security/DFeSSL.h"

TDFeSSLCryptClass::TDFeSSLCryptClass(TDFeSSL *ADFeSSL) : FpDFeSSL(ADFeSSL) {}

TDFeSSLCryptClass::~TDFeSSLCryptClass() = default;

// ClassName is virtual, so the message names the provider in force rather than this base. Because
// this never returns, the value-returning methods that end in it need no return statement.
void TDFeSSLCryptClass::naoSuportado(const char *operacao) const
{
    throw ETucaDFeException(QLatin1Char('"') + QLatin1String(operacao)
                            + QStringLiteral("\" não suportado em: ") + ClassName());
}

QByteArray TDFeSSLCryptClass::GetCertPFXData()
{
    return FpDFeSSL->DadosPFX();
}

void TDFeSSLCryptClass::Clear()
{
    // FpCertificadoLido stays as it was: after Clear alone, a certificate marked as loaded is not
    // loaded again.
    FpDadosCertificado.Clear();
    FpListaCertificados.Clear();
}

QByteArray TDFeSSLCryptClass::CalcHash(QIODevice *, TSSLDgst, bool)
{
    naoSuportado("CalcHash");
}

bool TDFeSSLCryptClass::ValidarHash(QIODevice *, TSSLDgst, const QByteArray &, bool)
{
    naoSuportado("ValidarHash");
}

void TDFeSSLCryptClass::CarregarCertificado()
{
    FpCertificadoLido = true;
}

void TDFeSSLCryptClass::DescarregarCertificado()
{
    Clear();
    FpCertificadoLido = false;
}

QString TDFeSSLCryptClass::SelecionarCertificado()
{
    naoSuportado("SelecionarCertificado");
}

void TDFeSSLCryptClass::LerCertificadosStore()
{
    naoSuportado("LerCertificadosStore");
}

bool TDFeSSLCryptClass::CarregarCertificadoPublico(const QByteArray &)
{
    naoSuportado("CarregarCertificadoPublico");
}

void TDFeSSLCryptClass::CarregarCertificadoSeNecessario()
{
    if (!FpCertificadoLido)
        CarregarCertificado();
}

void TDFeSSLCryptClass::CarregarDadosSeNecessario()
{
    // The serial number decides here, not the flag, so a description already filled needs no load.
    // With the flag set and the number still empty, nothing is loaded again and the getters return
    // what the description holds.
    if (FpDadosCertificado.NumeroSerie().isEmpty())
        CarregarCertificadoSeNecessario();
}

QString TDFeSSLCryptClass::CertNumeroSerie()
{
    CarregarDadosSeNecessario();
    return FpDadosCertificado.NumeroSerie();
}

QString TDFeSSLCryptClass::CertIssuerName()
{
    CarregarDadosSeNecessario();
    return FpDadosCertificado.IssuerName();
}

QString TDFeSSLCryptClass::CertCertificadora()
{
    CarregarDadosSeNecessario();
    return FpDadosCertificado.Certificadora();
}

QDateTime TDFeSSLCryptClass::CertDataVenc()
{
    CarregarDadosSeNecessario();
    return FpDadosCertificado.DataVenc();
}

QString TDFeSSLCryptClass::CertSubjectName()
{
    CarregarDadosSeNecessario();
    return FpDadosCertificado.SubjectName();
}

QString TDFeSSLCryptClass::CertRazaoSocial()
{
    CarregarDadosSeNecessario();
    return FpDadosCertificado.RazaoSocial();
}

QString TDFeSSLCryptClass::CertCNPJ()
{
    CarregarDadosSeNecessario();
    return FpDadosCertificado.CNPJ();
}

TSSLTipoCertificado TDFeSSLCryptClass::CertTipo()
{
    CarregarDadosSeNecessario();
    return FpDadosCertificado.Tipo();
}
