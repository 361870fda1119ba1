//! [`Owned`]: a `'static` value of any type, kept as it is.

use core::fmt;
use core::ops::{Deref, DerefMut};

use crate::lifetime_free::impl_as_own_output;

/// A `'static` value kept as it is, whatever its type: `Owned<T>` implements
/// [`Plomeable`](crate::Plomeable) with itself as its output.
///
/// A type of another crate that has no lifetime (`serde_json::Value`, a `regex::Regex`) does not
/// implement `Plomeable`, and the orphan rule keeps its users from implementing it. A field of
/// such a type in a derived struct needs nothing (the derive only asks it to be `'static`), but
/// as an element of a tuple, a vector or a map that an owner keeps directly it needs the trait:
/// `Vec<(&'static str, Owned<Value>)>` has it where `Vec<(&'static str, Value)>` has not.
///
/// It is sound for every `T: 'static`: the output is `Owned<T>` at every lifetime, the same
/// type, so nothing is ever shortened or lengthened. `Owned` dereferences to the value, and
/// compares, hashes, formats (and with the feature `serde` serializes and deserializes) as the
/// value does.
///
/// ```
/// use plome::{Owned, Plome};
/// use std::net::IpAddr;
///
/// // A type of its own crate without a lifetime, standing in for a foreign one.
/// #[derive(Debug, PartialEq)]
/// struct Score(u32);
///
/// type Entries = Vec<(&'static str, Owned<Score>, IpAddr)>;
///
/// let owner = Plome::<Entries, String>::new("alice 10.0.0.7".to_owned(), |text| {
///     let (name, address) = text.split_once(' ').unwrap();
///     vec![(name, Owned(Score(3)), address.parse().unwrap())]
/// });
/// let (name, score, address) = &owner.get()[0];
/// assert_eq!(*name, "alice");
/// assert_eq!(**score, Score(3));
/// assert_eq!(address.to_string(), "10.0.0.7");
/// ```
#[derive(Clone, Copy, Debug, Default, PartialEq, Eq, PartialOrd, Ord, Hash)]
#[repr(transparent)]
pub struct Owned<T>(pub T);

impl_as_own_output! {
    impl[T: 'static] Owned<T>;
}

impl<T> Owned<T> {
    /// The value, out of its wrapper.
    pub fn into_inner(self) -> T {
        self.0
    }
}

impl<T> From<T> for Owned<T> {
    fn from(value: T) -> Self {
        Owned(value)
    }
}

impl<T> Deref for Owned<T> {
    type Target = T;

    fn deref(&self) -> &T {
        &self.0
    }
}

impl<T> DerefMut for Owned<T> {
    fn deref_mut(&mut self) -> &mut T {
        &mut self.0
    }
}

impl<T: fmt::Display> fmt::Display for Owned<T> {
    fn fmt(&self, f: &mut fmt::Formatter<'_>) -> fmt::Result {
        self.0.fmt(f)
    }
}
