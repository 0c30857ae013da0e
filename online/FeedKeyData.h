#pragma once

namespace tarvo::online
{
// The maker's public feed key (text form "exponent,modulus" in hexadecimal), XOR-ed with the
// keystream of kFeedKeySeed and written as hexadecimal: 515 bytes, zero-padded. Made with
// tools/feed-sign ("tarvo-feed-sign pubkey --private <key> --seed <seed>"); the private key
// never enters the repository.
inline constexpr const char* kMaskedFeedKey =
    "4f42808ffaf38e9b14aef26fc669c60c8a884906bda0a3fcaa073debe85d6ace833c7a50fc2f2cc364a493d52c7aee1b"
    "e4cacd43307c26fb326ceae2eac6a9cbd393fbe0f74c1e6b4b96c722bd682d0e00946bd31f7e037223cdaddd997734d3"
    "19e19103303e48405bcd5065f474b4d9a6e881ad5d7b2d2e358ef833e0c2c28f985241f1873468175e7e32dd686e2ee7"
    "78405375ac3c6c9cdf97f95844074bffa7683afc1f53c37f94b68f049236bcf391ad795107b7ce660602a198c5a403f2"
    "cfac3b37ef096605d93678e6f0868865c7687f2ab854749621323cd68a6733aa7e426472c893c52d089e00e3c9742b28"
    "3bbc01fab0d62e7d8ff76462b266cd650e951eed4d1dc76a50ef8e51852998dfaec1e3a5b35e7163b22933c0ad7d1e39"
    "2ebb8b1dfc3d6c5e8bec0bfd185b53266d11c0c69c4f3a646e5e55b400f69a785028174a757e3de906a82fa553a48423"
    "b954b05b11c6da465e97655e912179ca8ac25d04d86e8d942f61ba43a34b7adf933eca3e4d2b4428444ecf880598651d"
    "82e9c7ddea933a95e637c60d6a884f1d387daf7193b144dddd57ebb617d5175a1fbf3cf9fd1da4d554978177b65097ea"
    "f9d233250a7c18eea4b3df8184d08dc0c13e798fc1193cb9a6482b32d01800704b3168b2f3d57c0234faedfd296a7d90"
    "2e5645bc5a04898890e48e44dd37e0618f0da1c84d423546eada7c196f4cb55723972d";
inline constexpr const char* kFeedKeySeed = "o+9FVpcpuF3KoL7T6GhIYbYX";
} // namespace tarvo::online
