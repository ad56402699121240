/*
 * Breaks a JNI signature into parameter and return types and compares them with the values about
 * to be passed. parse walks the text once, readType moving the position past each type it accepts;
 * argsMatch then maps the arguments through javaTypeOf and demands the same count, order and
 * types, with no widening from Int to Long.
 */
#include "bridge/JavaSignature.h"

namespace {

// Reads one type at s[pos], advancing pos; null for a type the bridge does not carry.
std::optional<JavaType> readType(const std::string& s, size_t& pos, bool allowVoid) {
    if (pos >= s.size()) return std::nullopt;
    char c = s[pos++];
    switch (c) {
    case 'I':
        return JavaType::Int;
    case 'J':
        return JavaType::Long;
    case 'Z':
        return JavaType::Bool;
    case 'F':
        return JavaType::Float;
    case 'V':
        if (allowVoid) return JavaType::Void;
        return std::nullopt;
    case '[':
        if (pos < s.size() && s[pos] == 'B') {
            ++pos;
            return JavaType::Bytes;
        }
        return std::nullopt;
    case 'L': {
        // In "(Ljava/lang/String;I)V" pos is 2 here and end is 18, so reading goes on at 19, the
        // I. Another class is refused.
        size_t end = s.find(';', pos);
        if (end == std::string::npos || s.compare(pos, end - pos, "java/lang/String") != 0) return std::nullopt;
        pos = end + 1;
        return JavaType::String;
    }
    default:
        return std::nullopt;
    }
}

} // namespace

std::optional<JavaSignature> JavaSignature::parse(const std::string& signature) {
    if (signature.empty() || signature[0] != '(') return std::nullopt;
    JavaSignature sig;
    size_t pos = 1;
    while (pos < signature.size() && signature[pos] != ')') {
        auto type = readType(signature, pos, false);
        if (!type) return std::nullopt;
        sig.params.push_back(*type);
    }
    // The text ended without a ')', as in "(I".
    if (pos >= signature.size()) return std::nullopt;
    ++pos; // ')'
    auto ret = readType(signature, pos, true);
    // Text left after the return type is refused: "()VV" stops at 3 of 4.
    if (!ret || pos != signature.size()) return std::nullopt;
    sig.ret = *ret;
    return sig;
}

JavaType javaTypeOf(const JavaArg& arg) {
    // Indexed by the variant's alternative, so this order must follow that of JavaArg.
    static constexpr JavaType kByIndex[] = {JavaType::Int,   JavaType::Long,   JavaType::Bool,
                                            JavaType::Float, JavaType::String, JavaType::Bytes};
    return kByIndex[arg.index()];
}

bool argsMatch(const JavaSignature& sig, const std::vector<JavaArg>& args) {
    if (sig.params.size() != args.size()) return false;
    for (size_t i = 0; i < args.size(); ++i)
        if (sig.params[i] != javaTypeOf(args[i])) return false;
    return true;
}
