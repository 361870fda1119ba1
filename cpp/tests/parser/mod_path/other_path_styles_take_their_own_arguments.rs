unsafe::r#type

a::<T>
