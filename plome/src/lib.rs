//! A value that borrows, kept together with the data it borrows from: a record parsed from a
//! text and the text, in one value that moves, is stored and is returned like any other.
//!
//! [`Plome<Y, C>`](Plome) is such a value. `Y` is the borrowing type written with `'static` in
//! place of its lifetime (`Record<'static>`), and `C` is its cart, the owner of the data it
//! borrows from (a `String` here). The owner hands the value out only for as long as the owner
//! itself is borrowed, as a `&Record<'_>`, and drops it before the cart; using it needs no
//! `unsafe`.
//!
//! ```
//! use plome::{Plome, Plomeable, PlomeableExt};
//!
//! #[derive(Plomeable)]
//! struct Record<'a> {
//!     name: &'a str,
//!     tags: Vec<&'a str>,
//! }
//!
//! fn parse(line: &str) -> Record<'_> {
//!     let mut words = line.split(' ');
//!     let name = words.next().unwrap_or_default();
//!     Record { name, tags: words.collect() }
//! }
//!
//! // No lifetime in the type: the owner can be returned, stored and moved.
//! fn load(line: String) -> Plome<Record<'static>, String> {
//!     Record::own(line, parse)
//! }
//!
//! let mut record = load(String::from("disk full urgent"));
//! assert_eq!(record.get().name, "disk");
//! assert_eq!(record.get().tags, ["full", "urgent"]);
//!
//! // A change can add borrows of the text, and return what it found.
//! let tags = record.with_mut(|line, record| {
//!     record.tags.push(&line[..4]);
//!     record.tags.len()
//! });
//! assert_eq!(tags, 3);
//! assert_eq!(record.get().tags, ["full", "urgent", "disk"]);
//!
//! // A map keeps the cart; the text comes back whole at the end.
//! let name = record.map::<&'static str, _>(|record, _line| record.name);
//! assert_eq!(*name.get(), "disk");
//! assert_eq!(name.into_cart(), "disk full urgent");
//! ```
//!
//! With `plome = "0.1"` in `[dependencies]`, `use plome::Plomeable;` brings both the trait and
//! its derive. [The guide](guide) tells what the derive writes, what it demands of each field
//! and what its errors mean.
//!
//! # The owner
//!
//! - [`Plome::new`] takes the cart and a closure that makes the value from the cart's target
//!   (`&str` for a `String`, `&[T]` for a `Vec<T>`, `&T` for a `Box<T>`, `Rc<T>` or `Arc<T>`);
//!   [`Plome::try_new`] takes a closure that may fail, and
//!   [`Plome::try_new_or_recover`] gives the cart back with the error. The closure works for
//!   every lifetime of the target, so the value can borrow only from the target and from
//!   `'static` data, and nothing it borrows can leave the closure any other way.
//! - `Record::own(text, parse)`, `Record::try_own` and `Record::try_own_or_recover`
//!   ([`PlomeableExt`]) do the same from the value's type, which the compiler then knows before
//!   it looks at `parse`: a named function needs no type on the call
//!   ([the guide](guide#making-an-owner-recordown) has the shapes that compile).
//! - [`get`](Plome::get) hands the value out for the length of a borrow of the owner;
//!   [`cart`](Plome::cart) the cart's target, and [`clone_cart`](Plome::clone_cart) a clone of a
//!   shared cart (the `Arc` itself) for a second owner of the same data.
//! - [`with_mut`](Plome::with_mut) changes the value in place, with a closure that also sees the
//!   target, captures what it likes and returns a result; [`edit`](Plome::edit) is its narrower
//!   older form, with a closure that captures nothing borrowed.
//! - [`map`](Plome::map) and [`try_map`](Plome::try_map) turn the value into another one that
//!   borrows from the same cart; [`try_map_or_recover`](Plome::try_map_or_recover) gives the cart
//!   back on failure.
//! - [`into_cart`](Plome::into_cart) drops the value and gives the cart back.
//! - [`Plome::from_static`] makes an owner without a cart (`C = ()`) for a value that borrows
//!   only `'static` data, so that one type serves both;
//!   [`Plome::from_static_default`] makes one beside the default of any cart type (an empty
//!   `String` or `Arc<str>`), of the same type as the owners of loaded values.
//!
//! An owner is `Clone` when its cart is shared (`Rc`, `Arc`, `&'static`, `()`, any
//! [`SharedCart`]) and the value's type is `Clone` at every lifetime: the clone borrows from the
//! same target. It is `Debug`, `PartialEq`, `Eq`, `PartialOrd`, `Ord` and `Hash` when the value's
//! type is, at every lifetime. All of them work on the value as `get` hands it out; an impl
//! written only for the `'static` form (`impl Clone for Record<'static>`) is never used, since it
//! could keep the borrows it sees as if they lived for ever. It is also `Display`, `Borrow<str>`
//! (for lookups in sets and maps by a `&str`), and with the feature `serde` `Serialize`, in the
//! same way; [the guide](guide#the-owner-among-other-crates) shows how to look owners up by a
//! plain value, and [`Owned`] keeps a type of another crate in a value.
//!
//! An owner is `Sync` when the value and the cart are `Sync`, and `Send` when the value is
//! `Send` and the cart both `Send` and `Sync`, as an `Arc` asks of its contents: a shared cart's
//! clones on two threads read one target at once. A unique cart asks the same, since the owner
//! cannot tell it apart from a shared one (Rust has no negative bounds); this only holds back a
//! unique cart whose target is not `Sync` (`Box<Cell<u8>>`), and a value that borrows such a
//! target is not `Send` anyway.
//!
//! A value that is not covariant in its lifetime (a `Cell<&'a str>`, a boxed iterator over
//! borrowed data) goes into [`PlomeWith`] instead, whose type comes from a [`Family`] and which
//! lends the value only to closures that work for every lifetime.
//!
//! The carts:
//!
//! | Cart | Target | Shared |
//! |---|---|---|
//! | `String` | `str` | no |
//! | `Vec<T>` | `[T]` | no |
//! | `Box<T>` (also `Box<str>`, `Box<[T]>`) | `T` | no |
//! | `Rc<T>`, `Arc<T>` | `T` | yes |
//! | `&'static T` | `T` | yes |
//! | `()` | `()` | yes |
//! | [`DerefCart<T>`](cart::DerefCart), for any `T: Deref` | `T::Target` | no |
//!
//! A type of another crate (a memory map, a buffer) goes into a `Box` or an `Arc`, or into a
//! [`DerefCart`](cart::DerefCart) when it lends its data through `Deref`
//! ([the guide](guide#carts-for-everything-else)). Any other owner whose data stays at one
//! address while the owner moves can be a cart through the unsafe trait [`Cart`]. From the
//! making of the owner until the cart is given back or dropped, the cart is kept as raw parts
//! (`Box::into_raw` and the like): a `Box` that moved while the value borrows from it would
//! assert unique access to what the value borrows.
//!
//! # The trait
//!
//! [`Plomeable`] is the conversion that the owner is built on. It is implemented for the type
//! written with `'static` (`Record<'static>`), and its associated type
//! [`Output`](Plomeable::Output) is the same type with a shorter lifetime (`Record<'b>`). Its
//! four methods convert between the two:
//!
//! - [`transform`](Plomeable::transform): `&'b Record<'static>` to `&'b Record<'b>`;
//! - [`transform_owned`](Plomeable::transform_owned): `Record<'static>` to `Record<'b>`, by move;
//! - [`make`](Plomeable::make) (unsafe): `Record<'b>` back to `Record<'static>`, the step that
//!   stores a freshly made value;
//! - [`transform_mut`](Plomeable::transform_mut): runs a closure on the value seen as
//!   `&mut Record<'b>`.
//!
//! The first two only forget how long the borrowed data lives, which is safe for a type that is
//! covariant in its lifetime. `make` claims the opposite, which only its caller can justify (the
//! owner does, for its own value), and `transform_mut` limits its closure so that it cannot store
//! shorter-lived borrows in the value.
//!
//! `#[derive(Plomeable)]` implements the trait for a struct or an enum with at most one lifetime
//! parameter, and makes the compiler prove that the type is covariant in it ([the guide](guide)).
//!
//! # Implementations for standard types
//!
//! Each implementation below is a family of types `F<'x>` (see [`Plomeable`]'s safety section):
//! `Self` is `F<'static>`, the output for `Plomeable<'a>` is `F<'a>`, and the family is
//! covariant. A type that is its own output (the constant family) converts by plain moves and
//! reborrows, with no `unsafe` code; where an implementation shortens a lifetime of its own
//! (`&'static T`, `Cow<'static, T>`) the compiler checks the covariance of its conversions.
//! Where it reinterprets a container of `X` (tuples included) as the same container of
//! `X::Output`, this crate asks the compiler at its own build, beside each implementation, that
//! the output is that container and that the container is covariant in its elements.
//!
//! | Type | Output for `Plomeable<'a>` | Why it is sound |
//! |---|---|---|
//! | `bool`, `char`, the integer and floating-point types, `()`, `String`, `Box<str>`, `Rc<str>`, `Arc<str>`, `NonZero*`, `Duration`, `Ordering`, `RangeFull`, the addresses of `net`, `Layout`, `TypeId`, the errors of parsing, and with `std` `PathBuf`, `OsString`, `SystemTime`, `Instant`, `File`, `ExitStatus`, `ThreadId` and the rest of the guide's table; [`Owned<T>`](Owned) for any `T: 'static` | the type itself | no lifetime: the constant family |
//! | `Box<dyn Any>`, `Box<dyn Any + Send>`, `Box<dyn Any + Send + Sync>` | the type itself | `Any` is only implemented for `'static` types |
//! | `Cell<T>`, `RefCell<T>`, `OnceCell<T>`, `Mutex<T>`, `RwLock<T>`, for `T: 'static` | the type itself | a cell is invariant in its contents, so a lifetime inside it is never shortened; `'static` contents need no shortening |
//! | `&'static T`, for any `T: 'static`, sized or not | `&'a T` | a shared reference is covariant in its lifetime; `T` is kept as it is |
//! | `Cow<'static, T>` | `Cow<'a, T>` | the lifetime only appears in the borrowed variant's `&'a T` |
//! | `Box<dyn Error>`, with `+ Send` and `+ Send + Sync` | `Box<dyn Error + 'a>` (with the same auto traits) | a trait object is covariant in its lifetime bound, and `Error` names no lifetime of its own |
//! | `Option<X>`, `Vec<X>`, `Box<X>`, `Box<[X]>`, `[X; N]`, `PhantomData<X>`, `VecDeque<X>`, `LinkedList<X>`, `BinaryHeap<X>`, `BTreeSet<X>`, `Rc<X>`, `Rc<[X]>`, `Arc<X>`, `Arc<[X]>`, `Weak<X>` (both), `Reverse<X>`, `Range<X>`, `RangeInclusive<X>`, `RangeFrom<X>`, `RangeTo<X>`, `RangeToInclusive<X>`, `Bound<X>`, `ManuallyDrop<X>`, `Pin<X>`, `Poll<X>`, `Cursor<X>` and `BufReader<X>` (feature `std`) | the same container of `X::Output` | covariant in `X`; an `X::Output` differs from `X` in lifetimes only |
//! | `Utf8Chunk<'static>`, `Location<'static>`, and with `std` `Component<'static>`, `Prefix<'static>`, `PrefixComponent<'static>` | the same type at `'a` | covariant in their lifetime, which the compiler checks |
//! | `Result<X, E>`, `BTreeMap<K, V>`, `ControlFlow<B, X>` | `Result<X::Output, E::Output>`, `BTreeMap<K::Output, V::Output>`, `ControlFlow<B::Output, X::Output>` | the same, in both parameters |
//! | `HashMap<K, V, S>`, `HashSet<X, S>` (feature `std`) | `HashMap<K::Output, V::Output, S>`, `HashSet<X::Output, S>` | the same; the hasher `S: 'static` is kept |
//! | tuples of up to twelve elements | the tuple of the elements' outputs | covariant in every element |
//!
//! Orderings and hashes stay valid across the conversions: the same code runs for every lifetime,
//! since lifetimes are gone when the program runs.
//!
//! What is not implemented, and why (the guide's table goes through every module of the standard
//! library):
//!
//! | Type | Why not |
//! |---|---|
//! | a cell, lock or `UnsafeCell` with a lifetime inside (`Cell<&'a str>`), `&'a mut &'a str` | invariant: a shorter borrow could be written through the shortened view, and read later as a longer one |
//! | `fn(&'a str)`, trait objects whose trait names the lifetime (`dyn Fn(&'a str)`, `dyn Iterator<Item = &'a str>`) | contravariant or invariant in it |
//! | `&'static mut T` | a unique borrow that a value made from a shared target cannot hold, and that would be unique for ever once stored |
//! | `Box<dyn Trait + 'a>` for other traits | sound for a trait that names no lifetime, but there is one implementation per trait; for a trait of your own, `Box<dyn YourTrait>` is yours to implement (`Box` counts as local) |
//! | borrow guards (`Ref`, `MutexGuard`), iterators, raw pointers | not provided: a field of such a type is left to the derive, which checks the item as a whole; a value that is not covariant goes into [`PlomeWith`] |
//!
//! The derive's automatic form does not need implementations for the field types at all: it
//! checks the whole item. The manual form needs one for every field type that names the item's
//! lifetime.
//!
//! # Features
//!
//! - `std` (on by default): the implementations for `HashMap`, `HashSet`, the locks, paths, files,
//!   times, processes and threads. Without it the crate is `no_std` and needs only `alloc`.
//! - `serde` (off by default): `serde::Serialize` for the owner and for [`Owned`], and
//!   `Deserialize` for `Owned`.
//! - `derive` (on by default): re-exports `#[derive(Plomeable)]` from `plome-derive`, so that one
//!   dependency and one `use plome::Plomeable;` serve the trait and the derive. It is on because
//!   the derive is how the trait is meant to be implemented: it is what makes implementing it
//!   safe. Turning it off (`default-features = false`) builds without a C++17 compiler, which the
//!   derive's build needs, for a crate that only uses the owner with the standard types. A crate
//!   that imports the derive from `plome_derive` as well as `use plome::Plomeable;` gets
//!   "the name `Plomeable` is defined multiple times": keep one of the two imports.
//!
//! # Safety
//!
//! The trait is unsafe to implement; the contract that an implementation promises is stated on
//! [`Plomeable`]. The derive checks that contract with the compiler's help: it only compiles for
//! types that are covariant in their lifetime.

#![no_std]

extern crate alloc;
#[cfg(feature = "std")]
extern crate std;

pub mod cart;
mod construct;
mod containers;
mod deref_cart;
mod family;
pub mod guide;
mod lifetime_free;
mod owned;
mod owner;
mod owner_traits;
mod owner_with;
mod plomeable;
mod references;
mod reinterpret;
#[cfg(feature = "serde")]
mod serde_impls;
mod tuples;

pub use cart::{Cart, SharedCart};
pub use construct::PlomeableExt;
pub use family::Family;
pub use owned::Owned;
pub use owner::Plome;
pub use owner_with::PlomeWith;
#[cfg(feature = "derive")]
pub use plome_derive::Plomeable;
pub use plomeable::Plomeable;
