// Window systems whose host windows are parents for the editor as they
// come: the system delivers the events and the paints itself, and keys the
// host keeps are the host's.
#include "platform/editor_embedding.h"

#include <new>

namespace platform {

struct EmbeddingObject {
    WindowHandle parent = nullptr;
};

Embedding openEmbedding(void* nativeParent, int, int) {
    auto* embedding = new (std::nothrow) EmbeddingObject;
    if (embedding == nullptr) return nullptr;
    embedding->parent = static_cast<WindowHandle>(nativeParent);
    return embedding;
}

WindowHandle embeddingParent(Embedding embedding) { return embedding != nullptr ? embedding->parent : nullptr; }

void* embeddingNativeWindow(Embedding embedding) { return embedding != nullptr ? embedding->parent : nullptr; }

void serviceEmbedding(Embedding) {}

bool embeddingKey(Embedding, unsigned, char, bool) { return false; }

void prepareEmbeddingClose(Embedding) {}

void closeEmbedding(Embedding embedding) { delete embedding; }

}  // namespace platform
