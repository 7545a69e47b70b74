#include "core/control_map.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cassert>
#include <memory>
#include <new>
#include <span>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#if __has_include(<sys/single_threaded.h>)
#include <sys/single_threaded.h>
#define ZARN_HAS_SINGLE_THREADED_FLAG 1
#else
#define ZARN_HAS_SINGLE_THREADED_FLAG 0
#endif

namespace zarn {

// A trie node. A branch node uses 5 bits of the hash per level: `dataMap` marks the slots that
// hold a record inline, `nodeMap` the slots that hold a sub-node; both arrays are ordered by slot.
// A collision node holds two or more records whose ids have the same full hash.
//
// The trie is kept canonical (its shape depends only on the set of ids), which lets comparisons
// walk two tries side by side:
// - a sub-node always holds at least two records (a single record is stored inline instead);
// - a collision node sits directly below the deepest branch that also holds other records (a
//   branch whose only content is one collision node is replaced by that node), except that the
//   root is always a branch.
//
// A node is one block of memory: this header, then its leaves, then its children. It is made at
// its final size by a NodeWriter and never changes once a second holder can see it; the holder
// count lives in the header, so a node costs one allocation and no separate control block.
struct ControlMap::Node {
    struct Leaf {
        std::uint64_t hash;
        ControlPtr value;
    };
    class Ptr;

    // Changed atomically (increments relaxed, decrements acquire-release), since copies of a map
    // may be handed between threads; see Ptr::addHolder.
    mutable std::atomic<std::uint32_t> holders{1};
    bool collision = false;
    std::uint32_t dataMap = 0;
    std::uint32_t nodeMap = 0;
    std::uint32_t leafCount = 0;
    std::uint32_t childCount = 0;

    std::span<Leaf> leaves();
    std::span<const Leaf> leaves() const;
    std::span<Ptr> children();
    std::span<const Ptr> children() const;
};

// An owning pointer to a node: it holds one count of the node's holders, and the last one frees
// the node (and so drops its records and children).
class ControlMap::Node::Ptr {
public:
    Ptr() = default;
    // Takes over a count the caller already holds.
    static Ptr adopt(const Node* node)
    {
        Ptr ptr;
        ptr.m_node = node;
        return ptr;
    }
    // Adds a holder.
    static Ptr share(const Node* node)
    {
        addHolder(node);
        return adopt(node);
    }
    Ptr(const Ptr& other) noexcept : m_node(other.m_node)
    {
        if (m_node)
            addHolder(m_node);
    }
    Ptr(Ptr&& other) noexcept : m_node(std::exchange(other.m_node, nullptr)) {}
    Ptr& operator=(Ptr other) noexcept
    {
        std::swap(m_node, other.m_node);
        return *this;
    }
    ~Ptr()
    {
        if (m_node && dropHolder(m_node))
            destroy(const_cast<Node*>(m_node));
    }

    // Gives up the count without dropping it (the caller keeps it, as a map keeps its root).
    const Node* release() { return std::exchange(m_node, nullptr); }

    const Node* get() const { return m_node; }
    const Node& operator*() const { return *m_node; }
    const Node* operator->() const { return m_node; }
    explicit operator bool() const { return m_node != nullptr; }

    // True when this is the node's only holder: nobody else can see a change made to it. The
    // acquire pairs with the release of holders that let go, so their reads are over.
    bool unique() const { return m_node->holders.load(std::memory_order_acquire) == 1; }
    // The node to change in place; only while unique().
    Node& mutableNode() const { return const_cast<Node&>(*m_node); }

private:
    // While the process has a single thread, plain loads and stores do (as libstdc++'s
    // std::shared_ptr counts do; the flag never turns back once a second thread has started);
    // otherwise the count changes by atomic read-modify-writes.
    static bool singleThreaded()
    {
#if ZARN_HAS_SINGLE_THREADED_FLAG
        return __libc_single_threaded;
#else
        return false;
#endif
    }
    static void addHolder(const Node* node)
    {
        if (singleThreaded())
            node->holders.store(node->holders.load(std::memory_order_relaxed) + 1,
                                std::memory_order_relaxed);
        else
            node->holders.fetch_add(1, std::memory_order_relaxed);
    }
    // Returns true when the last holder let go.
    static bool dropHolder(const Node* node)
    {
        if (singleThreaded()) {
            const std::uint32_t left = node->holders.load(std::memory_order_relaxed) - 1;
            node->holders.store(left, std::memory_order_relaxed);
            return left == 0;
        }
        return node->holders.fetch_sub(1, std::memory_order_acq_rel) == 1;
    }
    static void destroy(Node* node);

    const Node* m_node = nullptr;
};

static_assert(sizeof(ControlMap::Node) % alignof(ControlMap::Node::Leaf) == 0);
static_assert(sizeof(ControlMap::Node::Leaf) % alignof(ControlMap::Node::Ptr) == 0);

std::span<ControlMap::Node::Leaf> ControlMap::Node::leaves()
{
    return {reinterpret_cast<Leaf*>(this + 1), leafCount};
}

std::span<const ControlMap::Node::Leaf> ControlMap::Node::leaves() const
{
    return {reinterpret_cast<const Leaf*>(this + 1), leafCount};
}

std::span<ControlMap::Node::Ptr> ControlMap::Node::children()
{
    return {reinterpret_cast<Ptr*>(leaves().data() + leafCount), childCount};
}

std::span<const ControlMap::Node::Ptr> ControlMap::Node::children() const
{
    return {reinterpret_cast<const Ptr*>(leaves().data() + leafCount), childCount};
}

void ControlMap::Node::Ptr::destroy(Node* node)
{
    std::destroy(node->leaves().begin(), node->leaves().end());
    std::destroy(node->children().begin(), node->children().end());
    node->~Node();
    ::operator delete(static_cast<void*>(node));
}

namespace {

using Node = ControlMap::Node;
using NodePtr = Node::Ptr;
using Leaf = Node::Leaf;

constexpr unsigned kBitsPerLevel = 5;

std::uint32_t slotBit(std::uint64_t hash, unsigned shift)
{
    return std::uint32_t{1} << ((hash >> shift) & 31u);
}

// Bits set in `x`. std::popcount becomes a library call unless the build targets a processor
// with the instruction; this stays inline everywhere.
unsigned countBits(std::uint32_t x)
{
    x = x - ((x >> 1) & 0x55555555u);
    x = (x & 0x33333333u) + ((x >> 2) & 0x33333333u);
    x = (x + (x >> 4)) & 0x0F0F0F0Fu;
    return unsigned((x * 0x01010101u) >> 24);
}

unsigned indexOf(std::uint32_t bitmap, std::uint32_t bit)
{
    return countBits(bitmap & (bit - 1));
}

bool isKey(const Leaf& leaf, std::uint64_t hash, std::string_view id)
{
    return leaf.hash == hash && leaf.value->id == id;
}

// The root of every empty map. Its count starts with this static's own hold, so it is never freed.
const Node* emptyRoot()
{
    static Node empty;
    return &empty;
}

bool isSingleton(const Node& node)
{
    return node.childCount == 0 && node.leafCount == 1;
}

// Makes `root` (a map's root reference) hold `next`, dropping the node it held.
void replaceRoot(const Node*& root, NodePtr next)
{
    const NodePtr old = NodePtr::adopt(std::exchange(root, next.release())); // dropped on return
}

// Lends a map's root reference to code that works on a NodePtr slot, and gives the map whatever
// the slot holds when done, also when an exception leaves early.
struct RootSlot {
    explicit RootSlot(const Node*& root) : root(root), ptr(NodePtr::adopt(root)) {}
    ~RootSlot() { root = ptr.release(); }
    RootSlot(const RootSlot&) = delete;
    RootSlot& operator=(const RootSlot&) = delete;

    const Node*& root;
    NodePtr ptr;
};

// Makes a node: allocates its block at its final size, then takes its leaves and children in
// order. `finish` hands the node out once every place is filled; a writer left before that (an
// exception while building a child) frees what it holds.
class NodeWriter {
public:
    static NodeWriter branch(std::uint32_t dataMap, std::uint32_t nodeMap)
    {
        return NodeWriter(false, dataMap, nodeMap, countBits(dataMap), countBits(nodeMap));
    }
    static NodeWriter collision(std::size_t leafCount)
    {
        return NodeWriter(true, 0, 0, std::uint32_t(leafCount), 0);
    }

    NodeWriter(const NodeWriter&) = delete;
    NodeWriter& operator=(const NodeWriter&) = delete;
    ~NodeWriter()
    {
        if (!m_node)
            return;
        std::destroy(m_node->leaves().data(), m_nextLeaf);
        std::destroy(m_node->children().data(), m_nextChild);
        ::operator delete(static_cast<void*>(m_node));
    }

    void add(const Leaf& leaf) { ::new (static_cast<void*>(m_nextLeaf++)) Leaf(leaf); }
    void add(Leaf&& leaf) { ::new (static_cast<void*>(m_nextLeaf++)) Leaf(std::move(leaf)); }
    void add(const NodePtr& child) { ::new (static_cast<void*>(m_nextChild++)) NodePtr(child); }
    void add(NodePtr&& child)
    {
        ::new (static_cast<void*>(m_nextChild++)) NodePtr(std::move(child));
    }

    NodePtr finish()
    {
        assert(m_nextLeaf == m_node->leaves().data() + m_node->leafCount);
        assert(m_nextChild == m_node->children().data() + m_node->childCount);
        return NodePtr::adopt(std::exchange(m_node, nullptr));
    }

private:
    NodeWriter(bool collision, std::uint32_t dataMap, std::uint32_t nodeMap,
               std::uint32_t leafCount, std::uint32_t childCount)
    {
        const std::size_t bytes =
            sizeof(Node) + leafCount * sizeof(Leaf) + childCount * sizeof(NodePtr);
        m_node = ::new (::operator new(bytes)) Node;
        m_node->collision = collision;
        m_node->dataMap = dataMap;
        m_node->nodeMap = nodeMap;
        m_node->leafCount = leafCount;
        m_node->childCount = childCount;
        m_nextLeaf = m_node->leaves().data();
        m_nextChild = m_node->children().data();
    }

    Node* m_node;
    Leaf* m_nextLeaf;
    NodePtr* m_nextChild;
};

// Writes `from` with one change at `at`: `drop` (0 or 1) entries left out there and `put` (when
// not null) written in their place. With `steal` the entries are moved out of `from`, whose node
// must be unshared and dropped right after.
template <class T>
void writeSpliced(NodeWriter& out, std::span<const T> from, std::size_t at, std::size_t drop,
                  T* put, bool steal)
{
    const auto take = [&](const T& entry) {
        if (steal)
            out.add(std::move(const_cast<T&>(entry)));
        else
            out.add(entry);
    };
    for (std::size_t i = 0; i < at; ++i)
        take(from[i]);
    if (put)
        out.add(std::move(*put));
    for (std::size_t i = at + drop; i < from.size(); ++i)
        take(from[i]);
}

// A branch like `node` except that slot `bit` holds `leaf`, or `child`, or (both null) nothing.
// The new entry is moved in; with `steal` so are the others (see writeSpliced).
NodePtr withSlot(const Node& node, std::uint32_t bit, Leaf* leaf, NodePtr* child, bool steal)
{
    NodeWriter out = NodeWriter::branch(leaf ? node.dataMap | bit : node.dataMap & ~bit,
                                        child ? node.nodeMap | bit : node.nodeMap & ~bit);
    // The slots below `bit` are the same before and after, so the entry's index is too.
    writeSpliced(out, node.leaves(), indexOf(node.dataMap, bit), (node.dataMap & bit) ? 1 : 0,
                 leaf, steal);
    writeSpliced(out, node.children(), indexOf(node.nodeMap, bit), (node.nodeMap & bit) ? 1 : 0,
                 child, steal);
    return out.finish();
}

// A collision node like `node` with its leaf at `at` replaced by `leaf`, or removed when `leaf`
// is null; `at` equal to the leaf count appends.
NodePtr collisionWith(const Node& node, std::size_t at, Leaf* leaf)
{
    const std::size_t drop = at < node.leafCount ? 1 : 0;
    NodeWriter out = NodeWriter::collision(node.leafCount - drop + (leaf ? 1 : 0));
    writeSpliced(out, node.leaves(), at, drop, leaf, false);
    return out.finish();
}

NodePtr mergeTwo(Leaf a, Leaf b, unsigned shift)
{
    if (a.hash == b.hash) {
        NodeWriter out = NodeWriter::collision(2);
        out.add(std::move(a));
        out.add(std::move(b));
        return out.finish();
    }
    const std::uint32_t bitA = slotBit(a.hash, shift);
    const std::uint32_t bitB = slotBit(b.hash, shift);
    if (bitA == bitB) {
        NodePtr child = mergeTwo(std::move(a), std::move(b), shift + kBitsPerLevel);
        NodeWriter out = NodeWriter::branch(0, bitA);
        out.add(std::move(child));
        return out.finish();
    }
    NodeWriter out = NodeWriter::branch(bitA | bitB, 0);
    if (bitA > bitB)
        std::swap(a, b);
    out.add(std::move(a));
    out.add(std::move(b));
    return out.finish();
}

// A branch at `shift` holding the collision node `collision` (its records share `collisionHash`)
// and `leaf`, whose hash differs.
NodePtr mergeCollision(NodePtr collision, std::uint64_t collisionHash, Leaf leaf, unsigned shift)
{
    const std::uint32_t bitC = slotBit(collisionHash, shift);
    const std::uint32_t bitL = slotBit(leaf.hash, shift);
    if (bitC == bitL) {
        NodePtr child = mergeCollision(std::move(collision), collisionHash, std::move(leaf),
                                       shift + kBitsPerLevel);
        NodeWriter out = NodeWriter::branch(0, bitC);
        out.add(std::move(child));
        return out.finish();
    }
    NodeWriter out = NodeWriter::branch(bitL, bitC);
    out.add(std::move(leaf));
    out.add(std::move(collision));
    return out.finish();
}

// Returns `node` with `leaf` stored; `added` tells whether the id was new.
NodePtr insert(const NodePtr& nodePtr, Leaf leaf, unsigned shift, bool& added)
{
    const Node& node = *nodePtr;
    if (node.collision) {
        const std::uint64_t hash = node.leaves().front().hash;
        if (leaf.hash != hash) {
            added = true;
            return mergeCollision(nodePtr, hash, std::move(leaf), shift);
        }
        const auto leaves = node.leaves();
        std::size_t at = 0;
        while (at < leaves.size() && leaves[at].value->id != leaf.value->id)
            ++at;
        added = at == leaves.size();
        return collisionWith(node, at, &leaf);
    }

    const std::uint32_t bit = slotBit(leaf.hash, shift);
    if (node.dataMap & bit) {
        const Leaf& existing = node.leaves()[indexOf(node.dataMap, bit)];
        if (isKey(existing, leaf.hash, leaf.value->id)) {
            added = false;
            return withSlot(node, bit, &leaf, nullptr, false);
        }
        NodePtr child = mergeTwo(existing, std::move(leaf), shift + kBitsPerLevel);
        added = true;
        return withSlot(node, bit, nullptr, &child, false);
    }
    if (node.nodeMap & bit) {
        NodePtr child = insert(node.children()[indexOf(node.nodeMap, bit)], std::move(leaf),
                               shift + kBitsPerLevel, added);
        return withSlot(node, bit, nullptr, &child, false);
    }
    added = true;
    return withSlot(node, bit, &leaf, nullptr, false);
}

// Same as insert, but a branch that no other map holds (this map's own fresh copy, or one it built
// itself) is changed in place instead of copied: a replaced record or sub-node is swapped in its
// place, and a node that gains or loses an entry is rewritten into its slot at its new size,
// moving its entries over. Shared nodes are copied as before. This is what makes filling a new
// map with n records cost n small steps instead of n path copies.
void insertOwned(NodePtr& slot, Leaf leaf, unsigned shift, bool& added)
{
    if (!slot.unique() || slot->collision) {
        slot = insert(slot, std::move(leaf), shift, added);
        return;
    }
    // Only this map can reach the node, so changing it is not observable elsewhere.
    Node& node = slot.mutableNode();
    const std::uint32_t bit = slotBit(leaf.hash, shift);
    if (node.dataMap & bit) {
        Leaf& existing = node.leaves()[indexOf(node.dataMap, bit)];
        if (isKey(existing, leaf.hash, leaf.value->id)) {
            existing = std::move(leaf);
            added = false;
            return;
        }
        NodePtr child = mergeTwo(existing, std::move(leaf), shift + kBitsPerLevel);
        added = true;
        slot = withSlot(node, bit, nullptr, &child, true);
        return;
    }
    if (node.nodeMap & bit) {
        insertOwned(node.children()[indexOf(node.nodeMap, bit)], std::move(leaf),
                    shift + kBitsPerLevel, added);
        return;
    }
    added = true;
    slot = withSlot(node, bit, &leaf, nullptr, true);
}

// Returns `node` without the record `id`, or null when there is no such record. The result may
// be a singleton (the caller stores its record inline) or, below the root, a collision node
// standing in for a branch that held nothing else.
NodePtr erase(const Node& node, std::string_view id, std::uint64_t hash, unsigned shift)
{
    if (node.collision) {
        const auto leaves = node.leaves();
        for (std::size_t i = 0; i < leaves.size(); ++i)
            if (isKey(leaves[i], hash, id))
                return collisionWith(node, i, nullptr);
        return {};
    }

    const std::uint32_t bit = slotBit(hash, shift);
    NodePtr copy;
    if (node.dataMap & bit) {
        if (!isKey(node.leaves()[indexOf(node.dataMap, bit)], hash, id))
            return {};
        copy = withSlot(node, bit, nullptr, nullptr, false);
    } else if (node.nodeMap & bit) {
        NodePtr child =
            erase(*node.children()[indexOf(node.nodeMap, bit)], id, hash, shift + kBitsPerLevel);
        if (!child)
            return {};
        if (isSingleton(*child)) {
            Leaf last = child->leaves().front();
            copy = withSlot(node, bit, &last, nullptr, false);
        } else {
            copy = withSlot(node, bit, nullptr, &child, false);
        }
    } else {
        return {};
    }
    if (shift > 0 && copy->leafCount == 0 && copy->childCount == 1 &&
        copy->children().front()->collision)
        return copy->children().front();
    return copy;
}

void visitAll(const Node& node, const std::function<void(const ControlPtr&)>& visit)
{
    for (const Leaf& leaf : node.leaves())
        visit(leaf.value);
    for (const NodePtr& child : node.children())
        visitAll(*child, visit);
}

void gather(const Node& node, std::vector<const Leaf*>& out)
{
    for (const Leaf& leaf : node.leaves())
        out.push_back(&leaf);
    for (const NodePtr& child : node.children())
        gather(*child, out);
}

// Walks two tries side by side and reports ids whose entries are not the same. With `byValue`
// two different records that compare equal count as the same.
class Comparison {
public:
    Comparison(bool byValue, const std::function<void(const std::string&)>* report)
        : m_byValue(byValue), m_report(report)
    {
    }

    bool differs() const { return m_differs; }

    // Returns false once the walk can stop (a difference found and nobody to report it to).
    bool walk(const Node& a, const Node& b)
    {
        if (&a == &b)
            return true;
        if (a.collision || b.collision) {
            std::vector<const Leaf*> left, right;
            gather(a, left);
            gather(b, right);
            return compareLists(left, right);
        }
        const Leaf* leavesA = a.leaves().data();
        const Leaf* leavesB = b.leaves().data();
        const NodePtr* childrenA = a.children().data();
        const NodePtr* childrenB = b.children().data();
        const std::uint32_t all = a.dataMap | a.nodeMap | b.dataMap | b.nodeMap;
        for (std::uint32_t rest = all; rest != 0; rest &= rest - 1) {
            const std::uint32_t bit = rest & (~rest + 1);
            const Leaf* leafA = (a.dataMap & bit) ? &leavesA[indexOf(a.dataMap, bit)] : nullptr;
            const Leaf* leafB = (b.dataMap & bit) ? &leavesB[indexOf(b.dataMap, bit)] : nullptr;
            const Node* childA =
                (a.nodeMap & bit) ? childrenA[indexOf(a.nodeMap, bit)].get() : nullptr;
            const Node* childB =
                (b.nodeMap & bit) ? childrenB[indexOf(b.nodeMap, bit)].get() : nullptr;
            bool goOn = true;
            if (leafA && leafB) {
                // The very same record is the same id: no need to compare ids.
                if (leafA->value == leafB->value)
                    continue;
                if (isKey(*leafA, leafB->hash, leafB->value->id)) {
                    if (!same(leafA->value, leafB->value))
                        goOn = note(leafA->value->id);
                } else {
                    goOn = note(leafA->value->id) && note(leafB->value->id);
                }
            } else if (childA && childB) {
                if (childA != childB)
                    goOn = walk(*childA, *childB);
            } else {
                std::vector<const Leaf*> left, right;
                if (leafA)
                    left.push_back(leafA);
                if (childA)
                    gather(*childA, left);
                if (leafB)
                    right.push_back(leafB);
                if (childB)
                    gather(*childB, right);
                goOn = compareLists(left, right);
            }
            if (!goOn)
                return false;
        }
        return true;
    }

private:
    bool same(const ControlPtr& a, const ControlPtr& b) const
    {
        return a == b || (m_byValue && *a == *b);
    }

    bool note(const std::string& id)
    {
        m_differs = true;
        if (!m_report)
            return false;
        (*m_report)(id);
        return true;
    }

    bool compareLists(const std::vector<const Leaf*>& left, const std::vector<const Leaf*>& right)
    {
        // A few records on the left (a record beside a new subtree, as when a whole tree
        // replaces a nearly empty one) are looked up in turn rather than through a hash table.
        constexpr std::size_t kScanned = 8;
        if (left.size() <= kScanned) {
            std::array<bool, kScanned> matched{};
            for (const Leaf* leaf : right) {
                std::size_t at = 0;
                while (at < left.size() && !isKey(*left[at], leaf->hash, leaf->value->id))
                    ++at;
                if (at == left.size()) {
                    if (!note(leaf->value->id))
                        return false;
                    continue;
                }
                matched[at] = true;
                if (!same(left[at]->value, leaf->value) && !note(leaf->value->id))
                    return false;
            }
            for (std::size_t at = 0; at < left.size(); ++at)
                if (!matched[at] && !note(left[at]->value->id))
                    return false;
            return true;
        }
        std::unordered_map<std::string_view, const Leaf*> byId;
        byId.reserve(left.size());
        for (const Leaf* leaf : left)
            byId.emplace(leaf->value->id, leaf);
        for (const Leaf* leaf : right) {
            auto it = byId.find(leaf->value->id);
            if (it == byId.end()) {
                if (!note(leaf->value->id))
                    return false;
                continue;
            }
            const bool equal = same(it->second->value, leaf->value);
            byId.erase(it);
            if (!equal && !note(leaf->value->id))
                return false;
        }
        for (const Leaf* leaf : left) {
            if (byId.count(leaf->value->id) && !note(leaf->value->id))
                return false;
        }
        return true;
    }

    bool m_byValue;
    const std::function<void(const std::string&)>* m_report;
    bool m_differs = false;
};

// Builds a trie from a batch of records in one pass per level: at each branch the records are
// distributed over the 32 slots by a counting sort (stable, so input order survives among records
// with the same hash), and every node is allocated once at its final size. The shape follows the
// canonical rules above, so the result equals what setting the records one by one gives.
class BulkBuilder {
public:
    struct Item {
        std::uint64_t hash;
        std::size_t order; // position in the input; later wins among equal ids
    };

    explicit BulkBuilder(std::vector<ControlPtr>& records) : m_records(records) {}

    std::size_t size() const { return m_size; }

    // The branch at `shift` holding [first, last); `scratch` has room for as many items and
    // may be overwritten.
    NodePtr branch(Item* first, Item* last, Item* scratch, unsigned shift)
    {
        // Most branches below the top levels hold a handful of records in a few of their 32
        // slots, so the loops go over the occupied slots only.
        std::array<std::uint32_t, 32> count{};
        std::uint32_t occupied = 0;
        for (const Item* it = first; it != last; ++it) {
            const unsigned slot = unsigned(it->hash >> shift) & 31u;
            ++count[slot];
            occupied |= std::uint32_t{1} << slot;
        }
        std::array<std::uint32_t, 32> start, next;
        std::uint32_t position = 0;
        for (std::uint32_t rest = occupied; rest != 0; rest &= rest - 1) {
            const unsigned slot = unsigned(std::countr_zero(rest));
            start[slot] = next[slot] = position;
            position += count[slot];
        }
        for (const Item* it = first; it != last; ++it)
            scratch[next[unsigned(it->hash >> shift) & 31u]++] = *it;

        // Slots with one record (after dropping records replaced by a later one with the same
        // id) hold it inline; the others hold a sub-node.
        std::uint32_t dataMap = 0, nodeMap = 0;
        for (std::uint32_t rest = occupied; rest != 0; rest &= rest - 1) {
            const unsigned slot = unsigned(std::countr_zero(rest));
            Item* a = scratch + start[slot];
            if (count[slot] > 1 && sameHash(a, a + count[slot]))
                count[slot] = std::uint32_t(dropReplaced(a, a + count[slot]) - a);
            (count[slot] == 1 ? dataMap : nodeMap) |= std::uint32_t{1} << slot;
        }
        NodeWriter node = NodeWriter::branch(dataMap, nodeMap);
        for (std::uint32_t rest = occupied; rest != 0; rest &= rest - 1) {
            const unsigned slot = unsigned(std::countr_zero(rest));
            Item* a = scratch + start[slot];
            Item* b = a + count[slot];
            if (b - a == 1) {
                node.add(take(*a));
            } else if (sameHash(a, b)) {
                NodeWriter collision = NodeWriter::collision(std::size_t(b - a));
                for (Item* it = a; it != b; ++it)
                    collision.add(take(*it));
                node.add(collision.finish());
            } else {
                node.add(branch(a, b, first + start[slot], shift + kBitsPerLevel));
            }
        }
        return node.finish();
    }

private:
    static bool sameHash(const Item* a, const Item* b)
    {
        for (const Item* it = a + 1; it != b; ++it)
            if (it->hash != a->hash)
                return false;
        return true;
    }

    // Keeps, among records of one hash, only the last record of each id, in input order;
    // returns the new end.
    Item* dropReplaced(Item* a, Item* b)
    {
        Item* out = a;
        for (Item* it = a; it != b; ++it) {
            const std::string& id = m_records[it->order]->id;
            bool replaced = false;
            for (Item* later = it + 1; later != b && !replaced; ++later)
                replaced = m_records[later->order]->id == id;
            if (!replaced)
                *out++ = *it;
        }
        return out;
    }

    Leaf take(const Item& item)
    {
        ++m_size;
        return Leaf{item.hash, std::move(m_records[item.order])};
    }

    std::vector<ControlPtr>& m_records;
    std::size_t m_size = 0;
};

} // namespace

ControlMap ControlMap::fromRecords(std::vector<ControlPtr> records, HashFunction hash)
{
    ControlMap map(hash);
    std::vector<BulkBuilder::Item> items;
    items.reserve(records.size());
    for (std::size_t i = 0; i < records.size(); ++i)
        if (records[i])
            items.push_back({hash(records[i]->id), i});
    if (items.empty())
        return map;
    std::vector<BulkBuilder::Item> scratch(items.size());
    BulkBuilder builder(records);
    replaceRoot(map.m_root,
                builder.branch(items.data(), items.data() + items.size(), scratch.data(), 0));
    map.m_size = builder.size();
    return map;
}

std::uint64_t hashControlId(std::string_view id)
{
    return static_cast<std::uint64_t>(std::hash<std::string_view>{}(id));
}

ControlMap::ControlMap() : ControlMap(&hashControlId) {}

ControlMap::ControlMap(HashFunction hash)
    : m_root(NodePtr::share(emptyRoot()).release()), m_hash(hash)
{
}

ControlMap::ControlMap(const ControlMap& other)
    : m_root(NodePtr::share(other.m_root).release()), m_size(other.m_size), m_hash(other.m_hash)
{
}

ControlMap::ControlMap(ControlMap&& other) noexcept
    : m_root(std::exchange(other.m_root, NodePtr::share(emptyRoot()).release())),
      m_size(std::exchange(other.m_size, 0)), m_hash(other.m_hash)
{
}

ControlMap& ControlMap::operator=(const ControlMap& other)
{
    replaceRoot(m_root, NodePtr::share(other.m_root));
    m_size = other.m_size;
    m_hash = other.m_hash;
    return *this;
}

ControlMap& ControlMap::operator=(ControlMap&& other) noexcept
{
    if (this != &other) {
        replaceRoot(m_root, NodePtr::adopt(std::exchange(
                                other.m_root, NodePtr::share(emptyRoot()).release())));
        m_size = std::exchange(other.m_size, 0);
        m_hash = other.m_hash;
    }
    return *this;
}

ControlMap::~ControlMap()
{
    const NodePtr held = NodePtr::adopt(m_root); // dropped on return
}

const ControlPtr* ControlMap::findSlot(std::string_view id) const
{
    const std::uint64_t hash = m_hash(id);
    const Node* node = m_root;
    unsigned shift = 0;
    while (true) {
        if (node->collision) {
            for (const Leaf& leaf : node->leaves())
                if (isKey(leaf, hash, id))
                    return &leaf.value;
            return nullptr;
        }
        const std::uint32_t bit = slotBit(hash, shift);
        if (node->dataMap & bit) {
            const Leaf& leaf = node->leaves()[indexOf(node->dataMap, bit)];
            return isKey(leaf, hash, id) ? &leaf.value : nullptr;
        }
        if (!(node->nodeMap & bit))
            return nullptr;
        node = node->children()[indexOf(node->nodeMap, bit)].get();
        shift += kBitsPerLevel;
    }
}

const Control* ControlMap::get(std::string_view id) const
{
    const ControlPtr* slot = findSlot(id);
    return slot ? slot->get() : nullptr;
}

ControlPtr ControlMap::find(std::string_view id) const
{
    const ControlPtr* slot = findSlot(id);
    return slot ? *slot : nullptr;
}

void ControlMap::set(ControlPtr control)
{
    if (!control)
        return;
    const std::uint64_t hash = m_hash(control->id);
    bool added = false;
    RootSlot root(m_root);
    insertOwned(root.ptr, Leaf{hash, std::move(control)}, 0, added);
    if (added)
        ++m_size;
}

bool ControlMap::erase(std::string_view id)
{
    NodePtr root = zarn::erase(*m_root, id, m_hash(id), 0);
    if (!root)
        return false;
    replaceRoot(m_root, std::move(root));
    --m_size;
    return true;
}

void ControlMap::forEach(const std::function<void(const ControlPtr&)>& visit) const
{
    visitAll(*m_root, visit);
}

void ControlMap::forEachDifference(const ControlMap& other,
                                   const std::function<void(const std::string&)>& visit) const
{
    if (m_root == other.m_root)
        return;
    // Against an empty map every id differs: no need to walk side by side.
    if (m_size == 0 || other.m_size == 0) {
        visitAll(m_size == 0 ? *other.m_root : *m_root,
                 [&visit](const ControlPtr& control) { visit(control->id); });
        return;
    }
    if (m_hash == other.m_hash) {
        Comparison comparison(false, &visit);
        comparison.walk(*m_root, *other.m_root);
        return;
    }
    std::vector<const Leaf*> left, right;
    gather(*m_root, left);
    gather(*other.m_root, right);
    for (const Leaf* leaf : left) {
        const Control* there = other.get(leaf->value->id);
        if (there != leaf->value.get())
            visit(leaf->value->id);
    }
    for (const Leaf* leaf : right)
        if (!get(leaf->value->id))
            visit(leaf->value->id);
}

bool ControlMap::operator==(const ControlMap& other) const
{
    if (m_root == other.m_root)
        return true;
    if (m_size != other.m_size)
        return false;
    if (m_hash == other.m_hash) {
        Comparison comparison(true, nullptr);
        comparison.walk(*m_root, *other.m_root);
        return !comparison.differs();
    }
    bool equal = true;
    forEach([&](const ControlPtr& control) {
        if (!equal)
            return;
        const Control* there = other.get(control->id);
        equal = there && (there == control.get() || *there == *control);
    });
    return equal;
}

} // namespace zarn
