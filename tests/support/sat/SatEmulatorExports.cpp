// The SAT device's fifteen library functions over the emulator: C names, texts in the
// Windows code page, the answer kept by the library until the next call of the thread.

#include "support/sat/SatEmulatorCore.h"

#include "platform/os/Cp1252.h"

#include <QByteArray>
#include <QString>

namespace {

// Owns the bytes behind the pointer that an exported function returns, so the caller must not free
// it. Being per thread, it lets two threads call at once without one replacing the other's answer.
thread_local QByteArray g_resposta;

// A null argument becomes a null QString, so the core meets an empty text and no null pointer. The
// result is a copy: nothing downstream keeps the caller's buffer.
QString txt(const char *s)
{
    return s ? Cp1252::decode(QByteArray(s)) : QString();
}
// Sale and cancellation XML arrive in UTF-8.
QString utf8(const char *s)
{
    return s ? QString::fromUtf8(s) : QString();
}

// Runs after the core has answered and the arguments have been copied, so a caller may even pass a
// previous answer back in as an argument.
const char *devolver(const QString &resposta)
{
    // Assigning here ends the life of the pointer this thread got from its previous call.
    // Returning the encoded temporary's data directly would leave the caller with a dangling
    // pointer.
    g_resposta = Cp1252::encode(resposta);
    return g_resposta.constData();
}

// Builds a new core for each call and looks the folder up again, so nothing held in a core object
// survives between two calls; what must last has to be in the state folder.
SatEmulatorCore core()
{
    return SatEmulatorCore(SatEmulatorCore::pastaDoAmbiente());
}

} // namespace

// C linkage keeps the plain, unmangled name for a lookup by symbol, and default visibility exports
// it even when the library is built with hidden symbols.
#define SAT_EXPORT extern "C" __attribute__((visibility("default")))

SAT_EXPORT const char *AssociarAssinatura(int numeroSessao, const char *codigoDeAtivacao,
                                          const char *CNPJvalue, const char *assinaturaCNPJs)
{
    return devolver(core().AssociarAssinatura(numeroSessao, txt(codigoDeAtivacao), txt(CNPJvalue),
                                              txt(assinaturaCNPJs)));
}

SAT_EXPORT const char *AtivarSAT(int numeroSessao, int subComando, const char *codigoDeAtivacao,
                                 const char *CNPJ, int cUF)
{
    return devolver(
        core().AtivarSAT(numeroSessao, subComando, txt(codigoDeAtivacao), txt(CNPJ), cUF));
}

SAT_EXPORT const char *AtualizarSoftwareSAT(int numeroSessao, const char *codigoDeAtivacao)
{
    return devolver(core().AtualizarSoftwareSAT(numeroSessao, txt(codigoDeAtivacao)));
}

SAT_EXPORT const char *BloquearSAT(int numeroSessao, const char *codigoDeAtivacao)
{
    return devolver(core().BloquearSAT(numeroSessao, txt(codigoDeAtivacao)));
}

// The arguments use two encodings: the code and key go through the code page, the XML through
// UTF-8. With txt() on the XML, an "ã" (bytes C3 A3) would reach the core as "Ã£".
SAT_EXPORT const char *CancelarUltimaVenda(int numeroSessao, const char *codigoDeAtivacao,
                                           const char *chave, const char *dadosCancelamento)
{
    return devolver(core().CancelarUltimaVenda(numeroSessao, txt(codigoDeAtivacao), txt(chave),
                                               utf8(dadosCancelamento)));
}

SAT_EXPORT const char *ComunicarCertificadoICPBRASIL(int numeroSessao, const char *codigoDeAtivacao,
                                                     const char *certificado)
{
    return devolver(core().ComunicarCertificadoICPBRASIL(numeroSessao, txt(codigoDeAtivacao),
                                                         txt(certificado)));
}

// The configuration is decoded as UTF-8, like the sale XML, while the activation code stays in the
// code page.
SAT_EXPORT const char *ConfigurarInterfaceDeRede(int numeroSessao, const char *codigoDeAtivacao,
                                                 const char *dadosConfiguracao)
{
    return devolver(core().ConfigurarInterfaceDeRede(numeroSessao, txt(codigoDeAtivacao),
                                                     utf8(dadosConfiguracao)));
}

// The first number is this call's own session and the last is the session asked about. Both are
// int, so the compiler would not notice them swapped.
SAT_EXPORT const char *ConsultarNumeroSessao(int numeroSessao, const char *codigoDeAtivacao,
                                             int cNumeroDeSessao)
{
    return devolver(
        core().ConsultarNumeroSessao(numeroSessao, txt(codigoDeAtivacao), cNumeroDeSessao));
}

// The one function that takes no activation code.
SAT_EXPORT const char *ConsultarSAT(int numeroSessao)
{
    return devolver(core().ConsultarSAT(numeroSessao));
}

SAT_EXPORT const char *ConsultarStatusOperacional(int numeroSessao, const char *codigoDeAtivacao)
{
    return devolver(core().ConsultarStatusOperacional(numeroSessao, txt(codigoDeAtivacao)));
}

SAT_EXPORT const char *DesbloquearSAT(int numeroSessao, const char *codigoDeAtivacao)
{
    return devolver(core().DesbloquearSAT(numeroSessao, txt(codigoDeAtivacao)));
}

SAT_EXPORT const char *EnviarDadosVenda(int numeroSessao, const char *codigoDeAtivacao,
                                        const char *dadosVenda)
{
    return devolver(core().EnviarDadosVenda(numeroSessao, txt(codigoDeAtivacao), utf8(dadosVenda)));
}

SAT_EXPORT const char *ExtrairLogs(int numeroSessao, const char *codigoDeAtivacao)
{
    return devolver(core().ExtrairLogs(numeroSessao, txt(codigoDeAtivacao)));
}

// Shares its signature with EnviarDadosVenda, so only the core method named here separates a test
// from a sale.
SAT_EXPORT const char *TesteFimAFim(int numeroSessao, const char *codigoDeAtivacao,
                                    const char *dadosVenda)
{
    return devolver(core().TesteFimAFim(numeroSessao, txt(codigoDeAtivacao), utf8(dadosVenda)));
}

// A build of the library without this export shows the driver refusing an incomplete one.
#ifndef SAT_EMULADOR_SEM_TROCAR_CODIGO
SAT_EXPORT const char *TrocarCodigoDeAtivacao(int numeroSessao, const char *codigoDeAtivacao,
                                              int opcao, const char *novoCodigo,
                                              const char *confNovoCodigo)
{
    // The new code and its confirmation are passed on as given, with no comparison here; their
    // order must match the core's parameters, since both are texts.
    return devolver(core().TrocarCodigoDeAtivacao(numeroSessao, txt(codigoDeAtivacao), opcao,
                                                  txt(novoCodigo), txt(confNovoCodigo)));
}
#endif
