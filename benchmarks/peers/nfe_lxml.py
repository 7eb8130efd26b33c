#!/usr/bin/python3
"""The NF-e steps of bench_nfe done by the peer a user would pick instead: python lxml and
xmlsec (Debian packages python3-lxml and python3-xmlsec, see scripts/install-deps.sh).

It runs bench_nfe's reading, signing and validation first (BENCH_NFE_PEER_DIR set to a
temporary folder, where bench_nfe writes the 100-item NF-e as written and as signed, the
signing key and its certificate), then the same steps in lxml on those files, so both are
measured on the same document in the same run:

    benchmarks/peers/nfe_lxml.py [build/bin/bench_nfe]

Each figure is the median, in milliseconds, of several repetitions of many runs, beside the
median of bench_nfe's repetitions.

    benchmarks/peers/nfe_lxml.py --primeira FOLDER PASSWORD

The signature of a fresh process, for bench_nfe's AssinaturaEmProcessosNovos (which starts it
beside each copy of the program): the key read from FOLDER/certificado.pfx with its password
and FOLDER/nfe-100-itens.xml signed, timed together (primeira_ms), then five more signatures
with the key kept (proxima_ms, their median); printed as JSON.
"""

import json
import os
import statistics
import subprocess
import sys
import tempfile
import time

from lxml import etree
import xmlsec

RAIZ = os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, os.pardir)
SCHEMA = os.path.join(RAIZ, 'tests', 'fixtures', 'fiscal', 'schemas', 'nfe-4.00',
                      'nfe_v4.00.xsd')
NS = '{http://www.portalfiscal.inf.br/nfe}'


def ler(dados):
    """The document into a model of plain values: one walk of the parsed tree, each group a
    dictionary of its fields and groups (a repeated group a list), the items a list."""
    def grupo(elemento):
        valores = dict(elemento.attrib)
        for filho in elemento:
            if not isinstance(filho.tag, str):
                continue
            nome = filho.tag.rpartition('}')[2]
            valor = grupo(filho) if len(filho) else (filho.text or '').strip()
            if nome in valores:
                anterior = valores[nome]
                if isinstance(anterior, list):
                    anterior.append(valor)
                else:
                    valores[nome] = [anterior, valor]
            else:
                valores[nome] = valor
        return valores

    raiz = etree.fromstring(dados)
    if etree.QName(raiz).localname not in ('NFe', 'nfeProc'):
        raise ValueError('not an NF-e')
    inf = raiz.find('.//' + NS + 'infNFe')
    nfe = grupo(inf)
    itens = nfe.get('det', [])
    nfe['det'] = itens if isinstance(itens, list) else [itens]
    return nfe


def assinar(dados, chave):
    """The signature the program writes: enveloped, inclusive C14N, RSA-SHA1, the reference to
    infNFe's Id, with the certificate."""
    raiz = etree.fromstring(dados)
    inf = raiz.find(NS + 'infNFe')
    assinatura = xmlsec.template.create(raiz, xmlsec.constants.TransformInclC14N,
                                        xmlsec.constants.TransformRsaSha1)
    raiz.append(assinatura)
    referencia = xmlsec.template.add_reference(assinatura, xmlsec.constants.TransformSha1,
                                               uri='#' + inf.get('Id'))
    xmlsec.template.add_transform(referencia, xmlsec.constants.TransformEnveloped)
    xmlsec.template.add_transform(referencia, xmlsec.constants.TransformInclC14N)
    xmlsec.template.x509_data_add_certificate(
        xmlsec.template.add_x509_data(xmlsec.template.ensure_key_info(assinatura)))
    xmlsec.tree.add_ids(raiz, ['Id'])
    contexto = xmlsec.SignatureContext()
    contexto.key = chave
    contexto.sign(assinatura)
    return etree.tostring(raiz, encoding='UTF-8')


def validar(dados, schema):
    """Parsed and checked against the 4.00 schemas, the schema set read once beforehand."""
    if not schema.validate(etree.fromstring(dados)):
        raise ValueError(str(schema.error_log.last_error))


def medir(nome, passo, repeticoes=5, alvo=0.25):
    passo()
    vezes = 1
    while True:
        inicio = time.perf_counter()
        for _ in range(vezes):
            passo()
        if time.perf_counter() - inicio >= alvo:
            break
        vezes *= 2
    figuras = []
    for _ in range(repeticoes):
        inicio = time.perf_counter()
        for _ in range(vezes):
            passo()
        figuras.append((time.perf_counter() - inicio) * 1000 / vezes)
    print(f'{nome:<36} {statistics.median(figuras):8.2f} ms  '
          f'(min {min(figuras):.2f}, max {max(figuras):.2f}; {vezes} runs x {repeticoes})')


def carga():
    with open('/proc/loadavg') as arquivo:
        return ' '.join(arquivo.read().split()[:3])


def primeira(pasta, senha):
    with open(os.path.join(pasta, 'nfe-100-itens.xml'), 'rb') as arquivo:
        escrito = arquivo.read()
    inicio = time.perf_counter()
    chave = xmlsec.Key.from_file(os.path.join(pasta, 'certificado.pfx'),
                                 xmlsec.constants.KeyDataFormatPkcs12, senha)
    assinado = assinar(escrito, chave)
    primeira_ms = (time.perf_counter() - inicio) * 1000
    if b'<SignatureValue>' not in assinado and b':SignatureValue>' not in assinado:
        sys.exit('a assinatura não foi feita')
    proximas = []
    for _ in range(5):
        inicio = time.perf_counter()
        assinar(escrito, chave)
        proximas.append((time.perf_counter() - inicio) * 1000)
    print(json.dumps({'primeira_ms': primeira_ms, 'proxima_ms': statistics.median(proximas)}))


def main():
    if len(sys.argv) == 4 and sys.argv[1] == '--primeira':
        primeira(sys.argv[2], sys.argv[3])
        return
    if len(sys.argv) > 2:
        sys.exit('uso: nfe_lxml.py [caminho do bench_nfe]')
    bench = sys.argv[1] if len(sys.argv) == 2 else os.path.join(RAIZ, 'build', 'bin', 'bench_nfe')
    with tempfile.TemporaryDirectory(prefix='nfe-peer-') as pasta:
        print(f'bench_nfe; load average {carga()}', flush=True)
        subprocess.run([bench, '--benchmark_filter=NFe100Itens(Ler|Assinar|ValidarSchema)$',
                        '--benchmark_repetitions=5', '--benchmark_report_aggregates_only=true'],
                       env=dict(os.environ, BENCH_NFE_PEER_DIR=pasta), check=True)
        medirPar(pasta)


def medirPar(pasta):
    def conteudo(nome):
        with open(os.path.join(pasta, nome), 'rb') as arquivo:
            return arquivo.read()

    escrito = conteudo('nfe-100-itens.xml')
    assinado = conteudo('nfe-100-itens-assinada.xml')
    chave = xmlsec.Key.from_file(os.path.join(pasta, 'chave.pem'),
                                 xmlsec.constants.KeyDataFormatPem)
    chave.load_cert_from_file(os.path.join(pasta, 'certificado.pem'),
                              xmlsec.constants.KeyDataFormatPem)
    schema = etree.XMLSchema(etree.parse(SCHEMA))

    nfe = ler(assinado)
    if len(nfe['det']) != 100:
        sys.exit(f'{len(nfe["det"])} itens lidos, e não 100')
    validar(assinar(escrito, chave), schema)

    print(f'lxml {".".join(map(str, etree.LXML_VERSION))}, libxml2 '
          f'{".".join(map(str, etree.LIBXML_VERSION))}, xmlsec {xmlsec.__version__}; '
          f'load average {carga()}')
    medir('lxml NFe100ItensLer', lambda: ler(assinado))
    medir('lxml NFe100ItensLer (parse only)', lambda: etree.fromstring(assinado))
    medir('lxml NFe100ItensValidarSchema', lambda: validar(assinado, schema))
    medir('xmlsec NFe100ItensAssinar', lambda: assinar(escrito, chave))


if __name__ == '__main__':
    main()
