//! Values that borrow, stored with `'static` and viewed with any shorter lifetime.
//!
//! A parser that works without copying returns values such as `Record<'a>` that borrow from the
//! text they were parsed from. Keeping such a value next to the text it borrows from, in one
//! struct, needs a way to name its type without a lifetime: the struct stores `Record<'static>`
//! and, whenever someone borrows the struct, hands out a `&Record<'b>` whose lifetime `'b` is the
//! length of that borrow. [`Plomeable`] is that conversion. It is implemented for the type
//! written with `'static` (`Record<'static>`), and its associated type
//! [`Output`](Plomeable::Output) is the same type with the shorter lifetime (`Record<'b>`).
//!
//! Its four methods convert between the two:
//!
//! - [`transform`](Plomeable::transform): `&'b Record<'static>` to `&'b Record<'b>`;
//! - [`transform_owned`](Plomeable::transform_owned): `Record<'static>` to `Record<'b>`, by move;
//! - [`make`](Plomeable::make) (unsafe): `Record<'b>` back to `Record<'static>`, the step that
//!   stores a freshly parsed value;
//! - [`transform_mut`](Plomeable::transform_mut): runs a closure on the value seen as
//!   `&mut Record<'b>`.
//!
//! The first two only forget how long the borrowed data lives, which is safe for a type that is
//! covariant in its lifetime. `make` claims the opposite, which only its caller can justify, and
//! `transform_mut` limits its closure so that it cannot store shorter-lived borrows in the value.
//!
//! # Implementations
//!
//! The derive `#[derive(Plomeable)]` of the `plome-derive` crate implements the trait for a
//! struct or an enum with at most one lifetime parameter; a crate that uses it depends on both
//! `plome` and `plome-derive`. This crate implements it for the standard types that such items
//! typically hold:
//!
//! | Type | `Output` for `Plomeable<'a>` |
//! |---|---|
//! | `bool`, `char`, the integer and floating-point types, `()`, `String`, `Box<str>` | the type itself |
//! | `&'static T`, for any `T: 'static`, sized or not | `&'a T` |
//! | `Cow<'static, T>` | `Cow<'a, T>` |
//! | `Option<X>`, `Vec<X>`, `Box<X>`, `Box<[X]>`, `[X; N]`, `PhantomData<X>` | the same container of `X::Output` |
//! | `Result<X, E>` | `Result<X::Output, E::Output>` |
//! | tuples of up to twelve elements | the tuple of the elements' outputs |
//!
//! # Example
//!
//! The words of a text, kept as `Vec<&'static str>` next to the `String` that they borrow from:
//!
//! ```
//! use plome::Plomeable;
//!
//! struct Words {
//!     // Declared first, so dropped first: it borrows from `text`.
//!     words: Vec<&'static str>,
//!     text: String,
//! }
//!
//! impl Words {
//!     fn new(text: String) -> Self {
//!         let words: Vec<&str> = text.split_whitespace().collect();
//!         // SAFETY: the words borrow from the heap buffer of `text`, which stays in place when
//!         // `text` moves into the struct and is never changed or freed before `words` is dropped.
//!         let words = unsafe { <Vec<&'static str>>::make(words) };
//!         Words { words, text }
//!     }
//!
//!     // The borrow of `self` bounds the lifetime of the words handed out.
//!     fn words(&self) -> &Vec<&str> {
//!         self.words.transform()
//!     }
//! }
//!
//! let words = Words::new(String::from("borrowed from the buffer"));
//! assert_eq!(words.words(), &["borrowed", "from", "the", "buffer"]);
//! assert_eq!(words.text.len(), 24);
//! ```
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

mod cart;
mod containers;
mod lifetime_free;
mod owner;
mod owner_traits;
mod plomeable;
mod references;
mod reinterpret;
mod tuples;

pub use cart::{Cart, RawVec, SharedCart};
pub use owner::Plome;
#[cfg(feature = "derive")]
pub use plome_derive::Plomeable;
pub use plomeable::Plomeable;
