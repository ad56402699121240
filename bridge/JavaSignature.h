// The parts of a JNI method signature such as "(Ljava/lang/String;I)V".
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/JavaLayer.h"

// The kinds of value that cross the bridge (one letter of a signature each, "[B" for bytes).
enum class JavaType { Void, Int, Long, Bool, Float, String, Bytes };

struct JavaSignature {
    std::vector<JavaType> params;
    JavaType ret = JavaType::Void;

    // Null for a malformed signature or a type the bridge does not carry.
    static std::optional<JavaSignature> parse(const std::string& signature);
};

// The JavaType an argument value carries.
JavaType javaTypeOf(const JavaArg& arg);
// Whether the arguments are exactly the signature's parameters.
bool argsMatch(const JavaSignature& sig, const std::vector<JavaArg>& args);
