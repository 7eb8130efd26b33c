/*
 * Gives a transport its default behaviour: a send ends in an exception that names the class in
 * force.
 */
#include "dfe/services/security/DFeSSLHttpClass.h"

#include "dfe/services/TucaDFeException.h"

TDFeSSLHttpClass::TDFeSSLHttpClass(TDFeSSL *ADFeSSL) : FpDFeSSL(ADFeSSL) {}

TDFeSSLHttpClass::~TDFeSSLHttpClass() = default;

std::unique_ptr<TDFeSSLHttpClass> TDFeSSLHttpClass::NovaInstancia(TDFeSSL *ADFeSSL) const
{
    // A derived transport has to override this, or its new instance is the base, which refuses to
    // send.
    return std::make_unique<TDFeSSLHttpClass>(ADFeSSL);
}

void TDFeSSLHttpClass::ConfigurarHTTP(const QString &, const QString &, const QString &)
{
    throw ETucaDFeException(QStringLiteral("Método \"ConfigurarHTTP\" não implementado em: ")
                            + ClassName());
}

QByteArray TDFeSSLHttpClass::Enviar(const QByteArray &ConteudoXML, const QString &,
                                    const QString &, const QString &)
{
    // ConfigurarHTTP is not called here, so a transport whose Executar relies on that preparation
    // must override this method too.
    return Executar(ConteudoXML);
}

QByteArray TDFeSSLHttpClass::Executar(const QByteArray &)
{
    throw ETucaDFeException(QStringLiteral("Método \"Enviar\" não implementado em: ")
                            + ClassName());
}
