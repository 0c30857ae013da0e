// tarvo-feed-sign: makes the signing key pair of the update feed, prints its public key in the
// masked form the plug-in stores, signs feed documents and checks them against the built-in key.
//
//   tarvo-feed-sign genkey --private <file> [--bits 2048]
//   tarvo-feed-sign pubkey --private <file> [--seed <text>]
//   tarvo-feed-sign sign   --private <file> --in <feed.json> --out <signed.json>
//   tarvo-feed-sign verify --in <signed.json> [--public <exponent,modulus>]
//
// The private key is a PEM file that lives outside the repository; genkey creates it readable by
// its owner only and never overwrites a file. A signature is the digest integer of the feed's
// signed text raised to the private exponent modulo the modulus, in hexadecimal.
#include "online/CanonicalJson.h"
#include "online/FeedKey.h"
#include "online/SignedFeed.h"
#include "online/UpdateFeed.h"

#include <JuceHeader.h>

#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <map>
#include <memory>
#include <string>

namespace
{
using namespace tarvo::online;

// 2048-bit modulus (512 hex digits) + "," + exponent 0x11 fills the 515 stored bytes exactly.
constexpr unsigned long kPublicExponent = 17;
// Upper bound for the pubkey text when --seed is given; a 4096-bit key gives 1024 modulus digits
// plus "11," (1027 characters) and is refused.
constexpr size_t kStoredKeyBytes = 515;

// Deleters for the OpenSSL objects; BN_clear_free wipes a number's memory before freeing it, which
// matters for the private exponent that signatureFor reads.
struct BnFree { void operator() (BIGNUM* n) const { BN_clear_free (n); } };
struct PkeyFree { void operator() (EVP_PKEY* k) const { EVP_PKEY_free (k); } };
struct CtxFree { void operator() (EVP_PKEY_CTX* c) const { EVP_PKEY_CTX_free (c); } };
struct BnCtxFree { void operator() (BN_CTX* c) const { BN_CTX_free (c); } };
using Bn = std::unique_ptr<BIGNUM, BnFree>;
using Pkey = std::unique_ptr<EVP_PKEY, PkeyFree>;

// Reports to standard error and returns exit status 1, so that each command can end with return
// fail (...).
int fail (const std::string& message)
{
    std::cerr << "tarvo-feed-sign: " << message << "\n";
    return 1;
}

// Pairs argv[2], argv[3] and onward as option name and value, after the command word; a trailing
// name without a value is dropped, and a repeated name keeps its last value, e.g. "sign --in a
// --in b" gives --in = b.
std::map<std::string, std::string> readOptions (int argc, char** argv)
{
    std::map<std::string, std::string> options;
    for (int i = 2; i + 1 < argc; i += 2)
        options[argv[i]] = argv[i + 1];
    return options;
}

// BN_bn2hex writes uppercase digits into memory that OpenSSL owns, so the text is copied, freed
// with OPENSSL_free and lowercased.
std::string hexOf (const BIGNUM* n)
{
    char* text = BN_bn2hex (n);
    std::string hex (text);
    OPENSSL_free (text);
    return juce::String (hex).toLowerCase().toStdString();
}

// Null when the file cannot be opened, holds no PEM private key, or holds a key that is not RSA;
// an empty path fails at fopen.
Pkey readPrivateKey (const std::string& path)
{
    std::FILE* file = std::fopen (path.c_str(), "r");
    if (file == nullptr)
        return nullptr;
    Pkey key (PEM_read_PrivateKey (file, nullptr, nullptr, nullptr));
    std::fclose (file);
    // A key of another type is released here when the Pkey goes out of scope.
    if (key != nullptr && EVP_PKEY_get_base_id (key.get()) != EVP_PKEY_RSA)
        return nullptr;
    return key;
}

// Returns a null Bn when the key has no parameter of that name, because n then stays null.
Bn numberOf (const EVP_PKEY* key, const char* name)
{
    BIGNUM* n = nullptr;
    EVP_PKEY_get_bn_param (key, name, &n);
    return Bn (n);
}

// "exponent,modulus" in hexadecimal, the form the plug-in reads.
std::string publicText (const EVP_PKEY* key)
{
    return hexOf (numberOf (key, OSSL_PKEY_PARAM_RSA_E).get()) + ","
         + hexOf (numberOf (key, OSSL_PKEY_PARAM_RSA_N).get());
}

int generateKey (const std::map<std::string, std::string>& options)
{
    const auto path = options.count ("--private") ? options.at ("--private") : "";
    // The bits default to kMinFeedKeyBits, while the public exponent is always kPublicExponent.
    const int bits = options.count ("--bits") ? std::stoi (options.at ("--bits")) : kMinFeedKeyBits;
    if (path.empty())
        return fail ("genkey needs --private <file>");

    std::unique_ptr<EVP_PKEY_CTX, CtxFree> ctx (EVP_PKEY_CTX_new_from_name (nullptr, "RSA", nullptr));
    Bn exponent (BN_new());
    EVP_PKEY* generated = nullptr;
    // The first failing step short-circuits the rest; the exponent must be a BIGNUM before it can
    // be handed to the key generator.
    if (ctx == nullptr || exponent == nullptr || BN_set_word (exponent.get(), kPublicExponent) != 1
        || EVP_PKEY_keygen_init (ctx.get()) != 1
        || EVP_PKEY_CTX_set_rsa_keygen_bits (ctx.get(), bits) != 1
        || EVP_PKEY_CTX_set1_rsa_keygen_pubexp (ctx.get(), exponent.get()) != 1
        || EVP_PKEY_generate (ctx.get(), &generated) != 1)
        return fail ("could not generate a key pair");
    // From here on the key is owned, so it is freed on every later return.
    const Pkey key (generated);

    // O_EXCL makes the open fail when the path already exists, so an earlier key is never
    // replaced; the umask can reduce mode 0600 further.
    const int fd = ::open (path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    if (fd < 0)
        return fail ("cannot create " + path + " (it must not exist yet)");
    // fdopen hands the descriptor to the FILE, so fclose closes both; the descriptor is closed
    // directly only when fdopen fails.
    std::FILE* file = ::fdopen (fd, "w");
    const bool written = file != nullptr
                      && PEM_write_PrivateKey (file, key.get(), nullptr, nullptr, 0, nullptr, nullptr) == 1;
    if (file != nullptr)
        std::fclose (file);
    else
        ::close (fd);
    return written ? 0 : fail ("could not write " + path);
}

int printPublicKey (const std::map<std::string, std::string>& options)
{
    const auto key = readPrivateKey (options.count ("--private") ? options.at ("--private") : "");
    if (key == nullptr)
        return fail ("pubkey needs --private <file> holding an RSA private key");

    const auto text = publicText (key.get());
    // Without --seed the plain "exponent,modulus" text is printed, the form that verify --public
    // accepts.
    if (options.count ("--seed") == 0)
    {
        std::cout << text << "\n";
        return 0;
    }
    if (text.size() > kStoredKeyBytes)
        return fail ("the public key text has " + std::to_string (text.size())
                     + " characters; the stored form holds " + std::to_string (kStoredKeyBytes));
    // Both the seed and kStoredKeyBytes go to mask, so the printed form depends on each of them.
    std::cout << mask (text, options.at ("--seed"), kStoredKeyBytes) << "\n";
    return 0;
}

// The digest integer raised to the private exponent, in constant time.
std::string signatureFor (const EVP_PKEY* key, const juce::BigInteger& digest)
{
    // Any missing number or failed exponentiation yields an empty string, which signFeed reports
    // as "could not sign"; the digest reaches OpenSSL by way of its hexadecimal text.
    const auto d = numberOf (key, OSSL_PKEY_PARAM_RSA_D);
    const auto n = numberOf (key, OSSL_PKEY_PARAM_RSA_N);
    BIGNUM* m = nullptr;
    BN_hex2bn (&m, digest.toString (16).toRawUTF8());
    const Bn message (m);
    const Bn signature (BN_new());
    std::unique_ptr<BN_CTX, BnCtxFree> ctx (BN_CTX_new());
    if (d == nullptr || n == nullptr || message == nullptr || signature == nullptr || ctx == nullptr
        || BN_mod_exp_mont_consttime (signature.get(), message.get(), d.get(), n.get(), ctx.get(), nullptr) != 1)
        return {};
    return hexOf (signature.get());
}

int signFeed (const std::map<std::string, std::string>& options)
{
    if (options.count ("--in") == 0 || options.count ("--out") == 0)
        return fail ("sign needs --private <file> --in <feed.json> --out <signed.json>");
    const auto key = readPrivateKey (options.count ("--private") ? options.at ("--private") : "");
    if (key == nullptr)
        return fail ("sign needs --private <file> holding an RSA private key");

    const auto document = juce::JSON::parse (juce::File (options.at ("--in")).loadFileAsString());
    auto* object = document.getDynamicObject();
    if (object == nullptr)
        return fail ("the feed is not a JSON object");
    // Any earlier signature is dropped first, so an already signed file can be signed again and
    // its old value never enters the digest.
    object->removeProperty ("sig");

    // The digest is taken over jsonWithoutSig of the document, the same text that the check below
    // hashes again.
    const auto signature = signatureFor (key.get(), sha256BigInteger (jsonWithoutSig (document)));
    if (signature.empty())
        return fail ("could not sign");
    object->setProperty ("sig", juce::String (signature));

    // The signer's own check of the arithmetic with the public half, before anything is written.
    const juce::RSAKey publicKey (juce::String (publicText (key.get())));
    // Applying the public key to the signature must give back the digest integer; on a mismatch
    // the tool returns before the output file is touched.
    auto check = readSignatureInteger (signature);
    if (! publicKey.applyToValue (check) || check != sha256BigInteger (jsonWithoutSig (document)))
        return fail ("the signature does not check out with the public key");
    // None of the warnings below stops the write; only verify turns an unnamed product or member
    // problems into a failure.
    if (! isUsableFeedKey (publicKey))
        std::cerr << "tarvo-feed-sign: warning: the plug-in rejects this key (modulus below "
                  << kMinFeedKeyBits << " bits); signed anyway\n";
    if (! readUpdateFeed (document))
        std::cerr << "tarvo-feed-sign: warning: the feed does not name the product TARVO-20; "
                     "the plug-in will ignore it\n";
    for (const auto& problem : feedMemberProblems (document))
        std::cerr << "tarvo-feed-sign: warning: " << problem << " (the plug-in uses a default or cuts it)\n";

    // The output is canonical JSON with a trailing newline, replacing any file already at --out.
    const juce::File out (options.at ("--out"));
    return out.replaceWithText (juce::String::fromUTF8 (writeCanonicalJson (document).c_str()) + "\n")
               ? 0 : fail ("could not write " + options.at ("--out"));
}

int verifyFeed (const std::map<std::string, std::string>& options)
{
    if (options.count ("--in") == 0)
        return fail ("verify needs --in <signed.json>");
    // --public takes "exponent,modulus" text as printed by pubkey; without it, the key from
    // loadFeedKey is used.
    const auto key = options.count ("--public") ? juce::RSAKey (juce::String (options.at ("--public")))
                                                : loadFeedKey();
    const auto document = parseSignedJson (juce::File (options.at ("--in")).loadFileAsString(), key);
    // A void result means that the signature did not check out against that key.
    if (document.isVoid())
        return fail ("signature check failed");
    if (! readUpdateFeed (document))
        return fail ("signature good, but the feed does not name the product TARVO-20");
    const auto problems = feedMemberProblems (document);
    // Every member problem is listed before the single failure status is returned.
    for (const auto& problem : problems)
        std::cerr << "tarvo-feed-sign: " << problem << "\n";
    if (! problems.isEmpty())
        return fail ("signature good, but the feed is incomplete (the plug-in would use defaults)");
    std::cout << "ok\n";
    return 0;
}
} // namespace

int main (int argc, char** argv)
{
    // The command word is argv[1], and options are read from argv[2] on for every command; a
    // missing or unknown command exits with 2 rather than the 1 of a failed command.
    const std::string command = argc > 1 ? argv[1] : "";
    const auto options = readOptions (argc, argv);
    if (command == "genkey") return generateKey (options);
    if (command == "pubkey") return printPublicKey (options);
    if (command == "sign")   return signFeed (options);
    if (command == "verify") return verifyFeed (options);
    std::cerr << "usage: tarvo-feed-sign genkey|pubkey|sign|verify [options]\n";
    return 2;
}
